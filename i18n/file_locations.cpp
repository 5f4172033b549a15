#include "i18n/file_locations.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace liftdesk {

std::string currentDirectory() {
    // A fixed 260-character buffer would fail in deep directories; grow until it fits.
    std::vector<char> buffer(512);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

namespace {
std::string join(const std::string& directory, const char* name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}
}  // namespace

std::string settingsPathIn(const std::string& directory) { return join(directory, kSettingsFileName); }

std::string languageDirIn(const std::string& directory) { return join(directory, kLanguageDirName); }

}  // namespace liftdesk
