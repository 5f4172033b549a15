/*
 * Finds the working directory and builds paths by joining strings, without checking that they
 * exist.
 */
#include "i18n/file_locations.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace liftdesk {

std::string currentDirectory() {
    // A fixed 260-character buffer would fail in deep directories; grow until it fits.
    std::vector<char> buffer(512);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it doubles; any other error, or a buffer
        // already above 1 MiB, falls back to the relative ".".
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string settingsPathIn(const std::string& directory) { return joinPath(directory, kSettingsFileName); }

std::string languageDirIn(const std::string& directory) { return joinPath(directory, kLanguageDirName); }

}  // namespace liftdesk
