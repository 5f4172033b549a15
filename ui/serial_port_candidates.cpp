/*
 * Reads the ports from QSerialPortInfo, then filters and sorts them. The scan sets two flags on
 * each candidate, and orderedSerialPorts() works from those and the name alone, so it can be given
 * a list that did not come from the system.
 */
#include "ui/serial_port_candidates.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

#include "link/serial_port_list.h"

namespace liftdesk {

namespace {
// The order and the legacy-port rule are the core's (link/serial_port_list.h), shared with liftctl.
bool naturalLess(const QString& a, const QString& b) { return naturalNameLess(a.toStdString(), b.toStdString()); }

// The qualified call reaches the core's function; the bare name would find this wrapper.
bool legacyPortWithoutHardware(const QString& name) { return liftdesk::legacyPortWithoutHardware(name.toStdString()); }
}  // namespace

QList<SerialPortCandidate> orderedSerialPorts(QList<SerialPortCandidate> ports) {
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [](const SerialPortCandidate& p) { return p.legacyWithoutHardware || p.name.isEmpty(); }),
                ports.end());
    // ttyS0, ttyUSB1 and ttyACM0, the last two on USB, come out as ttyACM0, ttyUSB1, ttyS0.
    // Stable, so ports that compare equal keep the order of the scan.
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortCandidate& a, const SerialPortCandidate& b) {
        if (a.usb != b.usb) return a.usb;
        return naturalLess(a.name, b.name);
    });
    return ports;
}

QString portToolTip(const SerialPortCandidate& port) {
    QStringList lines;
    for (const QString& part : {port.description, port.manufacturer, port.serialNumber})
        if (!part.trimmed().isEmpty()) lines.append(part.trimmed());
    return lines.join(QLatin1Char('\n'));
}

QList<SerialPortCandidate> scanSerialPorts() {
    QList<SerialPortCandidate> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortCandidate port;
        port.name = info.portName();
        port.path = info.systemLocation();
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        // A vendor id is what marks a port as USB. It is set before the next line, which keeps
        // such a port whatever its name.
        port.usb = info.hasVendorIdentifier();
        port.legacyWithoutHardware = !port.usb && legacyPortWithoutHardware(port.name);
        found.append(port);
    }
    return orderedSerialPorts(found);
}

}  // namespace liftdesk
