#include "ui/port_combo_box.h"

#include <QSignalBlocker>

namespace liftdesk {

PortComboBox::PortComboBox(QStringList builtInEntries, QWidget* parent)
    : QComboBox(parent), builtInCount_(static_cast<int>(builtInEntries.size())) {
    setEditable(true);
    addItems(builtInEntries);
    rescan();
}

void PortComboBox::rescan() {
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    while (count() > builtInCount_) removeItem(count() - 1);
    for (const SerialPortCandidate& port : scanner_ ? scanner_() : QList<SerialPortCandidate>()) {
        addItem(port.name);
        const QString tip = portToolTip(port);
        if (!tip.isEmpty()) setItemData(count() - 1, tip, Qt::ToolTipRole);
    }
    setEditText(shown);
}

void PortComboBox::showPopup() {
    rescan();
    QComboBox::showPopup();
}

}  // namespace liftdesk
