// Kept apart from line_speed.cpp: the kernel's termios2 header clashes with <termios.h>.
#include "transport/line_speed.h"

#ifdef __linux__
#include <asm/termbits.h>
#include <sys/ioctl.h>
#endif

namespace liftdesk::detail {

#ifdef __linux__
bool setCustomLineSpeed(int fd, unsigned long speed) {
    struct termios2 tio {};
    // The current settings are read first so that the write back changes the speed and keeps the
    // other flags.
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER in the output bits and, shifted by IBSHIFT, in the input bits makes the kernel take
    // the plain numbers in c_ospeed and c_ispeed.
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(speed);
    tio.c_ospeed = static_cast<speed_t>(speed);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

long customLineSpeed(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return 0;
    return static_cast<long>(tio.c_ospeed);
}
#else
bool setCustomLineSpeed(int, unsigned long) { return false; }
long customLineSpeed(int) { return -1; }
#endif

}  // namespace liftdesk::detail
