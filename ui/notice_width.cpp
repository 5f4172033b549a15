#include "ui/notice_width.h"

#include <cstdint>

namespace liftdesk {

namespace {
// East Asian wide and full-width ranges, plus the general punctuation that Chinese text uses and
// that its code page stored in two bytes (quotes, dashes, ellipsis).
bool isWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2010 && c <= 0x203B) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

int displayColumns(std::string_view utf8) {
    int columns = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        std::uint32_t c = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        if (i + length > utf8.size()) length = utf8.size() - i;  // a cut sequence counts as one column
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        columns += (length > 1 && isWide(c)) ? 2 : 1;
        i += length;
    }
    return columns;
}

int noticeWidthFactor(int columns) {
    int w = columns <= 19 ? 19 : columns;
    if (w >= 20) w -= 1;
    if (w >= 30) w -= 2;
    if (w >= 40) w -= 3;
    if (w >= 50) w -= 4;
    return w;
}

}  // namespace liftdesk
