#include "ui/wake_signal.h"

#include <windows.h>

#include <QMetaObject>
#include <QWinEventNotifier>

namespace liftdesk {

// An auto-reset event: raising it again before the window's thread has run merges the wake-ups.
struct WakeSignal::Impl {
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::function<void()> onWake;
    std::unique_ptr<QWinEventNotifier> notifier;
};

WakeSignal::WakeSignal(std::function<void()> onWake) : impl_(std::make_unique<Impl>()) {
    impl_->onWake = std::move(onWake);
    impl_->notifier = std::make_unique<QWinEventNotifier>(impl_->event);
    Impl* impl = impl_.get();
    // The notifier waits on the event again only once its handler has returned, and the wake-up
    // may open a modal loop (a notice) inside which the next wake-up must come through: the
    // handler only posts the wake-up to the window's thread, as an event of its own (dropped with
    // the notifier).
    QObject::connect(impl->notifier.get(), &QWinEventNotifier::activated, impl->notifier.get(), [impl] {
        QMetaObject::invokeMethod(
            impl->notifier.get(),
            [impl] {
                if (impl->onWake) impl->onWake();
            },
            Qt::QueuedConnection);
    });
}

WakeSignal::~WakeSignal() {
    impl_->notifier.reset();
    if (impl_->event) ::CloseHandle(impl_->event);
}

void WakeSignal::raise() { ::SetEvent(impl_->event); }

}  // namespace liftdesk
