/*
 * Gives ByteLine the descriptor it works on: the pair passes in the controlling side of a new
 * pseudo-terminal, the client a terminal side opened by path and set raw.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace liftdesk::test {

PtyPair::PtyPair() {
    int controller = -1, terminal = -1;
    char name[128] = {};
    // On failure nothing is adopted and path_ stays empty.
    if (::openpty(&controller, &terminal, name, nullptr, nullptr) != 0) return;
    ::close(terminal);
    ::fcntl(controller, F_SETFL, ::fcntl(controller, F_GETFL) | O_NONBLOCK);
    // Programs the test starts must not hold the unit's side: they would pass for its other end.
    ::fcntl(controller, F_SETFD, FD_CLOEXEC);
    adopt(controller);
    path_ = name;
}

namespace {
int openRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (fd >= 0 && ::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}
}  // namespace

PtyClient::PtyClient(const std::string& path) : ByteLine(openRaw(path)) {}

std::string PtyClient::readFrameHex() {
    const Bytes b = receive(kFrameSize);
    // A short read gives "" just as silence does, and the bytes that did come are dropped.
    if (b.size() != kFrameSize) return "";
    FrameBytes f{};
    std::copy(b.begin(), b.end(), f.begin());
    return frameToHex(f);
}

}  // namespace liftdesk::test
