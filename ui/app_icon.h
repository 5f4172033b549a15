#pragma once
// Icon 128: the program's window and about-box icon, from the compiled-in resources.

#include <QIcon>

namespace liftdesk {

QIcon appIcon();

}  // namespace liftdesk
