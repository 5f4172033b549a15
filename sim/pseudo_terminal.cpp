#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace liftdesk {

namespace {
std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A unit that was killed leaves its link pointing at a terminal that no longer exists, or at the
// terminal number the system has just handed to us again; such a link is taken over rather than
// refused, so a restart needs no cleaning up. Sets errno back to EEXIST when the path is anything
// else.
bool replaceStaleLink(const std::string& path, const char* ownTerminal) {
    struct stat entry {}, target {};
    if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
        errno = EEXIST;
        return false;
    }
    char pointsAt[PATH_MAX] = {};
    const ssize_t n = readlink(path.c_str(), pointsAt, sizeof pointsAt - 1);
    const bool ours = n > 0 && std::strcmp(pointsAt, ownTerminal) == 0;
    const bool dangling = stat(path.c_str(), &target) != 0 && errno == ENOENT;
    if ((ours || dangling) && unlink(path.c_str()) == 0) return true;
    errno = EEXIST;
    return false;
}
}  // namespace

bool PseudoTerminal::open(const std::string& linkPath, std::string& error) {
    close();
    controller_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller_ < 0) {
        error = failure("cannot open a pseudo-terminal");
        return false;
    }
    char name[PATH_MAX];
    if (grantpt(controller_) != 0 || unlockpt(controller_) != 0 || ptsname_r(controller_, name, sizeof name) != 0) {
        error = failure("cannot unlock the pseudo-terminal");
        close();
        return false;
    }
    terminalPath_ = name;
    terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (terminal_ < 0 || tcgetattr(terminal_, &raw) != 0) {
        error = failure("cannot open the terminal side");
        close();
        return false;
    }
    // Bytes must pass untouched: no echo, no line editing, no CR/LF translation.
    cfmakeraw(&raw);
    const int flags = fcntl(controller_, F_GETFL);
    if (tcsetattr(terminal_, TCSANOW, &raw) != 0 || flags < 0 || fcntl(controller_, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = failure("cannot set the terminal to raw mode");
        close();
        return false;
    }
    bool linked = symlink(name, linkPath.c_str()) == 0;
    if (!linked && errno == EEXIST && replaceStaleLink(linkPath, name)) linked = symlink(name, linkPath.c_str()) == 0;
    if (!linked) {
        error = failure(("cannot create " + linkPath).c_str());
        close();
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

void PseudoTerminal::close() {
    if (!linkPath_.empty()) {
        // Someone may have replaced the link meanwhile; only our own is ours to remove.
        char target[PATH_MAX];
        const ssize_t n = readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n >= 0 && terminalPath_ == std::string(target, static_cast<std::size_t>(n))) unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (controller_ >= 0) ::close(controller_);
    terminal_ = controller_ = -1;
    terminalPath_.clear();
}

}  // namespace liftdesk
