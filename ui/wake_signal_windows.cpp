#include "ui/wake_signal.h"

#include <windows.h>

#include <QWinEventNotifier>

namespace liftdesk {

// An auto-reset event: raising it again before the window's thread has run merges the wake-ups.
struct WakeSignal::Impl {
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::unique_ptr<QWinEventNotifier> notifier;
};

WakeSignal::WakeSignal(std::function<void()> onWake) : impl_(std::make_unique<Impl>()) {
    impl_->notifier = std::make_unique<QWinEventNotifier>(impl_->event);
    QObject::connect(impl_->notifier.get(), &QWinEventNotifier::activated, impl_->notifier.get(),
                     [onWake = std::move(onWake)] {
                         if (onWake) onWake();
                     });
}

WakeSignal::~WakeSignal() {
    impl_->notifier.reset();
    if (impl_->event) ::CloseHandle(impl_->event);
}

void WakeSignal::raise() { ::SetEvent(impl_->event); }

}  // namespace liftdesk
