#pragma once
// The text of a control whatever its kind, as one call reads or replaces it: a label's or button's
// label, a group's title, a box's contents, an editable list's edit field. A drop-down list
// without edit field shows its selected entry and takes no text.

#include <QString>

class QWidget;

namespace liftdesk {

QString windowText(const QWidget* control);
void setWindowText(QWidget* control, const QString& text);

}  // namespace liftdesk
