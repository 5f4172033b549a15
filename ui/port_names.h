#pragma once
// What the port box's text names. On Linux "com1".."comN" (any case), the names Windows users
// know, stand for the on-board ports /dev/ttyS0../dev/ttyS(N-1); any other text, and every text on
// Windows (where COMn is the port itself), is taken as it stands.

#include <QString>

namespace liftdesk {

QString portDevicePath(const QString& boxText);

}  // namespace liftdesk
