#include "ui/app_icon.h"

#include <QString>

// The resources live in a static library: they must be registered before first use.
static void registerResources() { Q_INIT_RESOURCE(liftdesk); }

namespace liftdesk {

QIcon appIcon() {
    static const bool registered = (registerResources(), true);
    (void)registered;
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/liftdesk/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace liftdesk
