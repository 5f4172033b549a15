/*
 * Keeps the list as three blocks in a fixed order: built-in entries, recent names, system ports.
 * builtInCount_ and the size of recent_ mark where the blocks meet, so entries are removed from
 * the end and appended again. Opening the list, choosing a port and a device change all go through
 * rescan(), which replaces the last block only.
 */
#include "ui/port_combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/port_entry_text.h"

namespace liftdesk {

PortComboBox::PortComboBox(QStringList builtInEntries, QWidget* parent)
    : QComboBox(parent), builtInCount_(static_cast<int>(builtInEntries.size())) {
    setEditable(true);
    addItems(builtInEntries);
    // A system port's entry shows its description; the box takes its device path.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A built-in entry carries no path, so its own text stays in the box.
        const QString path = itemData(index, kDevicePathRole).toString();
        if (!path.isEmpty()) setEditText(path);
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) { setToolTip(text); });
    // The entries were added before the connection above existed, so the first tooltip is set by
    // hand.
    setToolTip(currentText());
}

void PortComboBox::addEntry(const QString& text, const QString& path, const QString& tip) {
    addItem(text);
    setItemData(count() - 1, path, kDevicePathRole);
    if (!tip.isEmpty()) setItemData(count() - 1, tip, Qt::ToolTipRole);
}

// The system ports stand after the recent names and are removed with them; the next rescan()
// brings them back.
void PortComboBox::setRecentEntries(const QStringList& names) {
    recent_ = names;
    const QString shown = currentText();
    // Without this, removing the current entry could select another one, and the handler would
    // write that entry's path into the box.
    const QSignalBlocker quiet(this);
    while (count() > builtInCount_) removeItem(count() - 1);
    for (const QString& name : recent_) addEntry(name, name);
    setEditText(shown);
}

void PortComboBox::rescan() {
    // What is being typed stays as it is: its text, the caret, the selection and whether it was edited.
    QLineEdit* edit = lineEdit();
    const QString shown = currentText();
    const int caret = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = static_cast<int>(edit->selectedText().size());
    const bool modified = edit->isModified();
    const QSignalBlocker quiet(this);
    // With 3 built-in and 2 recent entries this is 5: indexes 0 to 4 stay and those from 5 on are
    // scanned anew.
    const int kept = builtInCount_ + static_cast<int>(recent_.size());
    while (count() > kept) removeItem(count() - 1);
    for (const SerialPortEntry& port : scanner_ ? scanner_() : std::vector<SerialPortEntry>())
        addEntry(portEntryText(port), portEntryPath(port), portToolTip(port));
    if (edit->text() != shown) {
        setEditText(shown);
        // selectionStart() is -1 when nothing is selected; then the caret alone is put back.
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(caret);
        // setEditText() clears the modified flag, so it is restored after it.
        edit->setModified(modified);
    }
    // The tooltip's handler did not run while signals were blocked.
    setToolTip(shown);
}

void PortComboBox::systemPortsChanged() {
    // Entries are not exchanged under an open list; hidePopup() does the postponed scan.
    if (view()->isVisible()) {
        rescanOnClose_ = true;
        return;
    }
    rescan();
}

std::vector<std::string> PortComboBox::systemPortPaths() const {
    std::vector<std::string> paths;
    for (const SerialPortEntry& port : scanner_ ? scanner_() : std::vector<SerialPortEntry>())
        paths.push_back(portEntryPath(port).toStdString());
    return paths;
}

bool PortComboBox::chooseFirstSystemPort() {
    rescan();
    // The scan lists USB adapters first.
    const int first = builtInCount_ + static_cast<int>(recent_.size());
    // No entry after the recent names means that the scan found no port.
    if (count() <= first) return false;
    const QString path = itemData(first, kDevicePathRole).toString();
    setEditText(path);
    setToolTip(path);
    return true;
}

void PortComboBox::showPopup() {
    // The scan below covers a change that was still waiting.
    rescanOnClose_ = false;
    rescan();
    // Entries with their descriptions are wider than the box: the list takes the width they need.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    QComboBox::showPopup();
}

void PortComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (rescanOnClose_) {
        // Cleared before the scan, so one postponed change causes one scan.
        rescanOnClose_ = false;
        rescan();
    }
}

}  // namespace liftdesk
