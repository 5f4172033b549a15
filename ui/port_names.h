#pragma once
// What the port box's text names. "com1".."comN" (any case), the names users of the other common
// desktop platform know, stand for the on-board ports /dev/ttyS0../dev/ttyS(N-1); any other text is
// taken as it stands.

#include <QString>

namespace liftdesk {

QString portDevicePath(const QString& boxText);

}  // namespace liftdesk
