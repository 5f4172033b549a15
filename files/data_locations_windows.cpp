// Where an installed Liftdesk keeps its files on Windows: data beside liftctl.exe / liftdesk.exe,
// settings in %APPDATA%\Liftdesk.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "files/data_locations.h"
#include "files/file_locations.h"
#include "base/windows_text.h"

namespace liftdesk {

namespace {
bool isAbsoluteWindowsPath(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    const bool share = path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\');
    return drive || share;
}
}  // namespace

UserEnvironment UserEnvironment::fromProcess() {
    UserEnvironment environment;
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA")) environment.home = withForwardSlashes(narrow(appData));
    return environment;
}

std::string userSettingsFolder(const UserEnvironment& environment) {
    return isAbsoluteWindowsPath(environment.home) ? joinPath(withForwardSlashes(environment.home), "Liftdesk") : "";
}

std::vector<std::string> installedDataFolders(const std::string& executableDir) {
    // Unpacked from the zip the data sits beside the program; the build tree keeps it one level up.
    return {executableDir, joinPath(executableDir, "..")};
}

std::string executableDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return "";
        if (n < buffer.size()) {
            const std::string path = withForwardSlashes(narrow(std::wstring_view(buffer.data(), n)));
            const auto slash = path.find_last_of('/');
            return slash == std::string::npos ? "" : path.substr(0, slash);
        }
        if (buffer.size() > 32768) return "";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace liftdesk
