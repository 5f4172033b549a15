#pragma once
// The port list (ControlId::PortBox): its built-in entries, the network converters opened lately
// (tcp:// names, newest first), then the system's serial ports as "ttyUSB0 — FT232R USB UART"
// (ui/port_entry_text.h), scanned when the list first drops down or is asked to choose a port, and
// afresh each time it drops down and whenever an adapter is plugged in or out. Picking a system
// port puts its device path in the box; typed text is kept; the whole text is also the box's tooltip.

#include <QComboBox>

#include <functional>

#include "transport/serial_port_list.h"

namespace liftdesk {

class PortComboBox : public QComboBox {
public:
    using Scanner = std::function<std::vector<SerialPortEntry>()>;
    static constexpr int kDevicePathRole = Qt::UserRole + 1;

    PortComboBox(QStringList builtInEntries, QWidget* parent = nullptr);

    void setScanner(Scanner scanner) { scanner_ = std::move(scanner); }
    void setRecentEntries(const QStringList& names);  // replaces them; keeps the edit text
    void rescan();  // replaces the entries after the built-in ones; keeps the edit text as it is
    // An adapter was plugged in or out: rescans now, or, while the list is open, once it closes.
    void systemPortsChanged();
    // The system's serial ports as the box takes them ("/dev/ttyUSB0", "COM3"), scanned afresh.
    std::vector<std::string> systemPortPaths() const;
    // Scans, then shows the first USB adapter's path, else the first other system port's; leaves
    // the text as it is when the system has none. True when a port was chosen.
    bool chooseFirstSystemPort();
    void showPopup() override;
    void hidePopup() override;

private:
    void addEntry(const QString& text, const QString& path, const QString& tip = {});

    int builtInCount_;
    QStringList recent_;
    Scanner scanner_ = systemSerialPorts;
    bool rescanOnClose_ = false;
};

}  // namespace liftdesk
