// Windows: every top-level window receives WM_DEVICECHANGE with DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE when a port (DBT_DEVTYP_PORT) comes or goes; no registration is needed
// for ports. The message is caught for the whole application by a native event filter.
#include <windows.h>
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "ui/port_watch.h"

namespace liftdesk {

namespace {
class DeviceChangeFilter : public QAbstractNativeEventFilter {
public:
    explicit DeviceChangeFilter(PortWatch& watch) : watch_(watch) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_DEVICECHANGE) return false;
        if (msg->wParam != DBT_DEVICEARRIVAL && msg->wParam != DBT_DEVICEREMOVECOMPLETE) return false;
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(msg->lParam);
        if (header && header->dbch_devicetype == DBT_DEVTYP_PORT) watch_.deviceChanged();
        return false;  // others may want it too
    }

private:
    PortWatch& watch_;
};
}  // namespace

struct PortWatch::Platform {
    DeviceChangeFilter* filter = nullptr;
};

PortWatch::PortWatch(QObject* parent, std::function<void()> changed, const std::string&)
    : QObject(parent), changed_(std::move(changed)), platform_(new Platform) {
    makeSettleTimer();
    platform_->filter = new DeviceChangeFilter(*this);
    QCoreApplication::instance()->installNativeEventFilter(platform_->filter);
}

PortWatch::~PortWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(platform_->filter);
    delete platform_->filter;
    delete platform_;
}

}  // namespace liftdesk
