/*
 * Describes a Win32 error code by the system's own message or by a kind. Both functions work from
 * the number passed in, not from GetLastError, and keep no state between calls.
 */
#include <windows.h>

#include "files/system_error.h"
#include "base/windows_text.h"

namespace liftdesk {

std::string systemErrorText(int error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the LocalFree below.
    // Inserts such as %1 stay as they are, since no arguments are supplied for them.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n > 0 && text ? narrow(std::wstring_view(text, n)) : "";
    if (text) ::LocalFree(text);
    // Messages end in ".\r\n"; they are shown after a colon, as strerror's are.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    // A code without a system message still gets a text, such as "error 12345".
    return out.empty() ? "error " + std::to_string(error) : out;
}

SystemErrorKind systemErrorKind(int error) {
    switch (static_cast<DWORD>(error)) {
    case ERROR_ACCESS_DENIED: return SystemErrorKind::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SystemErrorKind::DiskFull;
    case ERROR_WRITE_PROTECT: return SystemErrorKind::ReadOnly;
    case ERROR_CANT_RESOLVE_FILENAME: return SystemErrorKind::SymlinkLoop;
    case ERROR_FILENAME_EXCED_RANGE: return SystemErrorKind::NameTooLong;
    case ERROR_DIRECTORY: return SystemErrorKind::NotFolder;
    default: break;
    }
    return SystemErrorKind::Other;
}

}  // namespace liftdesk
