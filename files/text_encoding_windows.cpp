// The legacy code page on Windows: 936, the Chinese ANSI code page the older files were written in.
// GB18030 proper (code page 54936) is not what those files hold, and its four-byte forms are not
// needed for them.
#include <windows.h>

#include "files/text_encoding.h"
#include "base/windows_text.h"

namespace liftdesk {

namespace {

constexpr UINT kLegacyCodePage = 936;

// The legacy bytes as UTF-16, or false when any byte starts no valid character.
bool decodeStrictly(std::string_view bytes, std::wstring& out) {
    out.clear();
    if (bytes.empty()) return true;
    const int size = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(kLegacyCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return ::MultiByteToWideChar(kLegacyCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n) == n;
}

// Character by character, so that one damaged character never costs the rest of the text.
std::wstring decodeRepairing(std::string_view bytes) {
    std::wstring out;
    std::wstring piece;
    while (!bytes.empty()) {
        const bool lead = ::IsDBCSLeadByteEx(kLegacyCodePage, static_cast<BYTE>(bytes[0])) != 0;
        if (lead && bytes.size() >= 2 && decodeStrictly(bytes.substr(0, 2), piece)) {
            out += piece;
            bytes.remove_prefix(2);
        } else if (decodeStrictly(bytes.substr(0, 1), piece)) {
            out += piece;
            bytes.remove_prefix(1);
        } else {
            out += L'\xFFFD';
            bytes.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace

bool isValidGb18030(std::string_view bytes) {
    std::wstring ignored;
    return decodeStrictly(bytes, ignored);
}

std::string gb18030ToUtf8(std::string_view bytes) {
    std::wstring wide;
    if (!decodeStrictly(bytes, wide)) wide = decodeRepairing(bytes);
    return narrow(wide);
}

std::string utf8ToGb18030(std::string_view text) {
    // Invalid UTF-8 and characters the code page lacks both become '?'.
    const std::wstring wide = widen(repairUtf8(text));
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(kLegacyCodePage, 0, wide.data(), size, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(kLegacyCodePage, 0, wide.data(), size, out.data(), n, "?", nullptr);
    return out;
}

}  // namespace liftdesk
