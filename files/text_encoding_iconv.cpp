// The legacy code page on Linux: GB18030 through iconv.
#include "files/text_encoding.h"

#include <cerrno>
#include <iconv.h>

#include <string_view>

namespace liftdesk {

namespace {

// One converter per direction and thread, opened at its first use: opening one loads the
// conversion tables, which would cost more than converting a line of a file.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t converterFor(const char* to) {
    thread_local Converter toUtf8("UTF-8", "GB18030");
    thread_local Converter toGb18030("GB18030", "UTF-8");
    const Converter& converter = std::string_view(to) == "UTF-8" ? toUtf8 : toGb18030;
    return converter.ok() ? converter.get() : reinterpret_cast<iconv_t>(-1);
}

// Runs iconv over the whole input, to UTF-8 from GB18030 or back; each byte it cannot convert is replaced and skipped, so one
// damaged character never costs the rest of the text. `clean`, when given, tells whether nothing
// had to be replaced.
std::string convert(const char* to, std::string_view in, std::string_view replacement,
                    bool* clean = nullptr) {
    if (clean) *clean = true;
    iconv_t cd = converterFor(to);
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
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start, whatever the last call left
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
    return out;
}

}  // namespace

bool isValidGb18030(std::string_view bytes) {
    bool clean = true;
    (void)convert("UTF-8", bytes, "", &clean);
    return clean;
}

std::string gb18030ToUtf8(std::string_view bytes) {
    return convert("UTF-8", bytes, "\xEF\xBF\xBD");
}

std::string utf8ToGb18030(std::string_view text) {
    return convert("GB18030", text, "?");
}

}  // namespace liftdesk
