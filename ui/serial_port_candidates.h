#pragma once
// The serial ports the system has, as the port list offers them after its built-in entries:
// USB adapters first, then the others, each group in natural name order; legacy on-board ports
// that the kernel lists without any hardware behind them are left out.

#include <QList>
#include <QString>

namespace liftdesk {

struct SerialPortCandidate {
    QString name;  // as the link takes it: a bare name is looked for under /dev/
    QString path;  // the device file, "/dev/ttyUSB0"; empty: /dev/<name>
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool usb = false;
    bool legacyWithoutHardware = false;
};

QList<SerialPortCandidate> orderedSerialPorts(QList<SerialPortCandidate> ports);

// Description, maker and serial number, one per line; the parts that are unknown are left out.
QString portToolTip(const SerialPortCandidate& port);

// What the system has right now.
QList<SerialPortCandidate> scanSerialPorts();

}  // namespace liftdesk
