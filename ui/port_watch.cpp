/*
 * Merges a burst of device changes into one callback.
 */
#include "ui/port_watch.h"

#include <QTimer>

namespace liftdesk {

void PortWatch::makeSettleTimer() {
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        if (changed_) changed_();
    });
}

// Restarts a running wait: changes at 0 and 200 ms are told once, at 500.
void PortWatch::deviceChanged() { settle_->start(); }

}  // namespace liftdesk
