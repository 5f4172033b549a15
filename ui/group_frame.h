#pragma once
// A group box drawn the way dialog templates place it: the frame fills the control's rectangle
// from the middle of the title line down, and the title sits on the frame's top edge. (The usual Qt
// look puts the title above the frame, which would push every frame below its controls' places.)

#include <QGroupBox>

namespace liftdesk {

class GroupFrame : public QGroupBox {
public:
    explicit GroupFrame(const QString& title, QWidget* parent = nullptr) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace liftdesk
