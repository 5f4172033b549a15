#pragma once
// The text caret blinks only for a while after the user's last key or click, as desktop toolkits
// do, and then stays lit: a blinking caret would wake the window twice a second for as long as it
// stays open. Any key or click starts the blinking again. One per application.

#include <QObject>
#include <QTimer>

namespace liftdesk {

class CaretBlinkLimit : public QObject {
public:
    static constexpr int kBlinkForMs = 10000;

    explicit CaretBlinkLimit(QObject* parent = nullptr);
    ~CaretBlinkLimit() override;  // the caret blinks as before

    bool blinking() const { return stopTimer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startBlinking();
    int flashTime_;  // the platform's blink period
    QTimer stopTimer_;
};

}  // namespace liftdesk
