#include "ui/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace liftdesk {

// An eventfd rather than a queued Qt call: what is handed over stays under the owner's own lock,
// so the hand-over between the threads is visible to the thread checker end to end.
struct WakeSignal::Impl {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::unique_ptr<QSocketNotifier> notifier;
};

WakeSignal::WakeSignal(std::function<void()> onWake) : impl_(std::make_unique<Impl>()) {
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fd, QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(),
                     [fd = impl_->fd, onWake = std::move(onWake)] {
                         eventfd_t count = 0;
                         eventfd_read(fd, &count);
                         if (onWake) onWake();
                     });
}

WakeSignal::~WakeSignal() {
    impl_->notifier.reset();
    if (impl_->fd >= 0) ::close(impl_->fd);
}

void WakeSignal::raise() { eventfd_write(impl_->fd, 1); }

}  // namespace liftdesk
