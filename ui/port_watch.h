#pragma once
// Tells the window when a serial adapter is plugged in or out, so the port list follows without a
// restart: Linux watches /dev for device files coming and going (inotify), Windows listens for the
// system's device-change broadcast (WM_DEVICECHANGE). A burst of changes is told once, a moment
// after it has settled. port_watch_inotify.cpp, port_watch_windows.cpp.

#include <QObject>

#include <functional>
#include <string>

class QTimer;

namespace liftdesk {

class PortWatch : public QObject {
public:
    static constexpr int kSettleMs = 300;

    // `devDir`: the folder of device files to watch on Linux (tests give a scratch folder); Windows
    // hears of ports from the system and ignores it.
    PortWatch(QObject* parent, std::function<void()> changed, const std::string& devDir = "/dev");
    ~PortWatch() override;

    // A device came or went (also called by the platform's watcher); tells `changed` once settled.
    void deviceChanged();

private:
    void makeSettleTimer();

    std::function<void()> changed_;
    QTimer* settle_ = nullptr;
    struct Platform;
    Platform* platform_ = nullptr;
};

}  // namespace liftdesk
