// The legacy code page on Linux: GB18030 through iconv.
#include "files/text_encoding.h"

#include <cerrno>
#include <iconv.h>

namespace liftdesk {

namespace {

// Runs iconv over the whole input; each byte it cannot convert is replaced and skipped, so one
// damaged character never costs the rest of the text. `clean`, when given, tells whether nothing
// had to be replaced.
std::string convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    bool* clean = nullptr) {
    if (clean) *clean = true;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter, keep what is certain (ASCII) and mark the rest.
        std::string out;
        for (char ch : in) {
            if (static_cast<unsigned char>(ch) < 0x80) out += ch;
            else out += replacement;
        }
        // Without the converter nothing tells a damaged text from a sound one; none is refused.
        return out;
    }
    std::string out;
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        if (clean) *clean = false;
        out += replacement;
        ++src;
        --srcLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

bool isValidGb18030(std::string_view bytes) {
    bool clean = true;
    (void)convert("UTF-8", "GB18030", bytes, "", &clean);
    return clean;
}

std::string gb18030ToUtf8(std::string_view bytes) {
    return convert("UTF-8", "GB18030", bytes, "\xEF\xBF\xBD");
}

std::string utf8ToGb18030(std::string_view text) {
    return convert("GB18030", "UTF-8", text, "?");
}

}  // namespace liftdesk
