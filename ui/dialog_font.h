#pragma once
// The font of our dialogs: one family that carries both Latin and Chinese glyphs, so labels keep
// one look and one height in either language, with common fallbacks where it is not installed.

#include <QFont>

namespace liftdesk {

QFont dialogFont(int pointSize);

}  // namespace liftdesk
