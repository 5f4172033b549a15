// The data layer's file-system questions on Linux.
#include "files/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/file_locations.h"

namespace liftdesk {

std::string displayPath(const std::string& path) { return path; }

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool makeUserDirectories(const std::string& path) {
    if (path.empty() || isDirectory(path)) return true;
    const auto slash = path.find_last_of('/');
    // Parents come first: for /home/u/.config/liftdesk the call for /home/u/.config returns before
    // mkdir runs. The slash > 0 test ends the climb at a folder directly under the root.
    if (slash != std::string::npos && slash > 0 && !makeUserDirectories(path.substr(0, slash))) return false;
    // EEXIST is success too: another program may have made the folder since the check above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string currentDirectory() {
    // A fixed 260-character buffer would fail in deep directories; grow until it fits.
    std::vector<char> buffer(512);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE means the buffer was too small; it doubles from 512 bytes, and the last try
        // is with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace liftdesk
