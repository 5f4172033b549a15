// Where an installed Liftdesk keeps its files on Windows: data beside liftctl.exe / liftdesk.exe,
// settings in %APPDATA%\Liftdesk. A portable copy is the zip's folder, marked by its "portable"
// file, where it can be written.
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "files/data_locations.h"
#include "files/file_locations.h"
#include "files/file_system.h"
#include "base/windows_text.h"

namespace liftdesk {

namespace {
bool isAbsoluteWindowsPath(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    const bool share = path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\');
    return drive || share;
}

// A folder's name as Windows compares it: either slash, any letter case, no trailing slash.
std::string comparableFolder(const std::string& path) {
    std::string result = withForwardSlashes(path);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (result.size() > 3 && result.back() == '/') result.pop_back();
    return result;
}

// Whether a file can be created in `folder` (Program Files cannot be written by an unelevated
// program): a file is made there and goes when closed.
bool canWriteIn(const std::string& folder) {
    const std::string probe = joinPath(folder, ".liftdesk-write-check-" + std::to_string(::GetCurrentProcessId()));
    const HANDLE file = ::CreateFileW(widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}
}  // namespace

std::string portableFolder(const std::string& currentDir, const std::string& executableDir) {
    if (!executableDir.empty() && pathExists(joinPath(executableDir, "portable")) &&
        isDirectory(languageDirIn(executableDir)) && canWriteIn(executableDir))
        return executableDir;
    // Another folder that holds language files is used as it is; the program's own folder without
    // the marker is an installation, whose settings are each user's.
    const bool ownFolder = !executableDir.empty() && comparableFolder(currentDir) == comparableFolder(executableDir);
    return !ownFolder && isDirectory(languageDirIn(currentDir)) ? currentDir : "";
}

UserEnvironment UserEnvironment::fromProcess() {
    UserEnvironment environment;
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA")) environment.home = withForwardSlashes(narrow(appData));
    if (const wchar_t* localAppData = ::_wgetenv(L"LOCALAPPDATA"))
        environment.stateHome = withForwardSlashes(narrow(localAppData));
    return environment;
}

std::string userSettingsFolder(const UserEnvironment& environment) {
    return isAbsoluteWindowsPath(environment.home) ? joinPath(withForwardSlashes(environment.home), "Liftdesk") : "";
}

std::string userStateFolder(const UserEnvironment& environment) {
    return isAbsoluteWindowsPath(environment.stateHome) ? joinPath(withForwardSlashes(environment.stateHome), "Liftdesk")
                                                        : "";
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
