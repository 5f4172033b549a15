// The data layer's file-system questions on Windows, through the wide calls.
#include <windows.h>

#include <vector>

#include "files/file_locations.h"
#include "files/file_system.h"
#include "base/windows_text.h"

namespace liftdesk {

namespace {
DWORD attributesOf(const std::string& path) { return ::GetFileAttributesW(widen(path).c_str()); }
}  // namespace

std::string displayPath(const std::string& path) {
    std::string shown = path;
    // Every byte of a multi-byte UTF-8 character is 0x80 or higher, so swapping single bytes
    // cannot damage one.
    for (char& c : shown)
        if (c == '/') c = '\\';
    return shown;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool pathExists(const std::string& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool makeUserDirectories(const std::string& path) {
    // Folders under %APPDATA% inherit the user's own permissions.
    if (path.empty() || isDirectory(path)) return true;
    const auto slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && !makeUserDirectories(path.substr(0, slash))) return false;
    // A folder that appeared since the check above counts as made.
    return ::CreateDirectoryW(widen(path).c_str(), nullptr) != 0 || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string currentDirectory() {
    // Asked with size 0, the call returns the length needed, terminating null included.
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return ".";
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    // On success n leaves out the null; n at or above the buffer's size means the directory
    // changed to a longer one between the two calls, and the buffer holds no usable path.
    if (n == 0 || n >= buffer.size()) return ".";
    return withForwardSlashes(narrow(std::wstring_view(buffer.data(), n)));
}

}  // namespace liftdesk
