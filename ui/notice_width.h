#pragma once
// How wide a notice opens: nine pixels per display column of its text, with the narrowing steps
// that keep long notices on screen. Display columns count a wide (CJK) character twice, which is
// what the byte count of a Chinese code page gave.

#include <string_view>

namespace liftdesk {

// Columns of a UTF-8 text: 2 for each wide character, 1 for every other one.
int displayColumns(std::string_view utf8);

// Width factor w of a text of n columns: at least 19, then narrowed past 20, 30, 40 and 50.
int noticeWidthFactor(int columns);

// The notice's width in pixels, 9 * w.
inline int noticeWidth(int columns) { return 9 * noticeWidthFactor(columns); }

}  // namespace liftdesk
