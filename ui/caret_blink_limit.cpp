#include "ui/caret_blink_limit.h"

#include <QApplication>
#include <QEvent>

namespace liftdesk {

CaretBlinkLimit::CaretBlinkLimit(QObject* parent) : QObject(parent), flashTime_(QApplication::cursorFlashTime()) {
    stopTimer_.setSingleShot(true);
    stopTimer_.setInterval(kBlinkForMs);
    connect(&stopTimer_, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    qApp->installEventFilter(this);
    startBlinking();
}

CaretBlinkLimit::~CaretBlinkLimit() {
    qApp->removeEventFilter(this);
    QApplication::setCursorFlashTime(flashTime_);
}

void CaretBlinkLimit::startBlinking() {
    if (QApplication::cursorFlashTime() != flashTime_) QApplication::setCursorFlashTime(flashTime_);
    stopTimer_.start();  // one wake per burst of input, none while idle
}

bool CaretBlinkLimit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        // Restarting on every key of a burst only moves the single-shot stop further out.
        if (!stopTimer_.isActive() || stopTimer_.remainingTime() < kBlinkForMs - 500) startBlinking();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace liftdesk
