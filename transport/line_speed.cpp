/*
 * Sets and reads a serial line's speed through its descriptor. Rates in the termios table go
 * through tcsetattr, others through detail::setCustomLineSpeed. Either way the speed is read back
 * and compared, because success of the call does not prove the rate was taken.
 */
#include "transport/line_speed.h"

#include <termios.h>

#include <cstdlib>
#include <limits>

namespace liftdesk {

namespace {
struct StandardRate {
    long bits;
    speed_t constant;
};

constexpr StandardRate kStandardRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
#ifdef B1000000
    {1000000, B1000000},
#endif
#ifdef B2000000
    {2000000, B2000000},
#endif
#ifdef B4000000
    {4000000, B4000000},
#endif
};

const StandardRate* standardRate(long speed) {
    for (const auto& rate : kStandardRates)
        if (rate.bits == speed) return &rate;
    return nullptr;
}

// Returns 0 when the settings cannot be read or the rate is not in the table; closeEnough then
// fails for any positive wanted speed.
long standardLineSpeed(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return 0;
    const speed_t constant = cfgetospeed(&tio);
    for (const auto& rate : kStandardRates)
        if (rate.constant == constant) return rate.bits;
    return 0;
}

// A UART copes with a few per cent of mismatch; drivers that can only approximate a rate report
// the one they chose.
bool closeEnough(long actual, long wanted) {
    // Three per cent in whole numbers: for 115200 wanted, 345600 / 100 allows a difference of up
    // to 3456.
    return std::labs(actual - wanted) * 100 <= wanted * 3;
}
}  // namespace

bool setLineSpeed(int fd, long speed) {
    if (speed <= 0 || static_cast<unsigned long>(speed) > std::numeric_limits<speed_t>::max()) return false;
    if (const StandardRate* rate = standardRate(speed)) {
        termios tio{};
        // Starts from the line's current settings, so that only the two speeds change.
        if (tcgetattr(fd, &tio) != 0) return false;
        if (cfsetispeed(&tio, rate->constant) != 0 || cfsetospeed(&tio, rate->constant) != 0) return false;
        if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    } else if (!detail::setCustomLineSpeed(fd, static_cast<unsigned long>(speed))) {
        return false;
    }
    return closeEnough(lineSpeed(fd), speed);
}

long lineSpeed(int fd) {
    const long custom = detail::customLineSpeed(fd);
    // Only a negative custom result falls back to the termios table; 0 is returned as it is.
    return custom >= 0 ? custom : standardLineSpeed(fd);
}

}  // namespace liftdesk
