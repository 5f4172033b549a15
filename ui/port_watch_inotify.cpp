// Linux: inotify on /dev. An adapter's device file (ttyUSB0, ttyACM0) is made and removed there by
// the kernel's devtmpfs, before any rule of udev runs.
#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <string>

#include "ui/port_watch.h"

namespace liftdesk {

struct PortWatch::Platform {
    int fd = -1;
};

PortWatch::PortWatch(QObject* parent, std::function<void()> changed, const std::string& devDir)
    : QObject(parent), changed_(std::move(changed)), platform_(new Platform) {
    makeSettleTimer();
    platform_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (platform_->fd < 0) return;  // no watch: the list is still scanned each time it drops down
    if (inotify_add_watch(platform_->fd, devDir.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) return;
    auto* notifier = new QSocketNotifier(platform_->fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        alignas(inotify_event) char buffer[4096];
        bool tty = false;
        for (ssize_t n; (n = ::read(platform_->fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Serial devices only: /dev sees many other files come and go.
                if (event->len > 0 && std::string(event->name).rfind("tty", 0) == 0) tty = true;
                at += sizeof(inotify_event) + event->len;
            }
        }
        if (tty) deviceChanged();
    });
}

PortWatch::~PortWatch() {
    if (platform_->fd >= 0) ::close(platform_->fd);
    delete platform_;
}

}  // namespace liftdesk
