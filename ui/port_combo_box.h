#pragma once
// The port list (1003): its built-in entries, then the system's serial ports, scanned afresh each
// time the list drops down so that an adapter plugged in meanwhile appears. Typed text is kept.

#include <QComboBox>

#include <functional>

#include "ui/serial_port_candidates.h"

namespace liftdesk {

class PortComboBox : public QComboBox {
public:
    using Scanner = std::function<QList<SerialPortCandidate>()>;

    PortComboBox(QStringList builtInEntries, QWidget* parent = nullptr);

    void setScanner(Scanner scanner) { scanner_ = std::move(scanner); }
    void rescan();  // replaces the entries after the built-in ones; keeps the edit text
    void showPopup() override;

private:
    int builtInCount_;
    Scanner scanner_ = scanSerialPorts;
};

}  // namespace liftdesk
