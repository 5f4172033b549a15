#include "ui/serial_port_candidates.h"

#include <QFile>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

namespace liftdesk {

namespace {
// "ttyUSB10" after "ttyUSB2": compare the text before the trailing number, then the number.
bool naturalLess(const QString& a, const QString& b) {
    auto split = [](const QString& s) {
        int i = static_cast<int>(s.size());
        while (i > 0 && s.at(i - 1).isDigit()) --i;
        return std::make_pair(s.left(i), i < s.size() ? s.mid(i).toLongLong() : -1LL);
    };
    const auto sa = split(a), sb = split(b);
    const int byText = sa.first.compare(sb.first, Qt::CaseInsensitive);
    if (byText != 0) return byText < 0;
    if (sa.second != sb.second) return sa.second < sb.second;
    return a < b;
}

// The 8250 driver lists every legacy port it reserved; a port type of 0 means nothing answered.
bool legacyPortWithoutHardware(const QString& name) {
    if (!name.startsWith(QStringLiteral("ttyS"))) return false;
    QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(name));
    if (!type.open(QIODevice::ReadOnly)) return false;
    return type.readAll().trimmed() == "0";
}
}  // namespace

QList<SerialPortCandidate> orderedSerialPorts(QList<SerialPortCandidate> ports) {
    ports.erase(std::remove_if(ports.begin(), ports.end(),
                               [](const SerialPortCandidate& p) { return p.legacyWithoutHardware || p.name.isEmpty(); }),
                ports.end());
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
        port.usb = info.hasVendorIdentifier();
        port.legacyWithoutHardware = !port.usb && legacyPortWithoutHardware(port.name);
        found.append(port);
    }
    return orderedSerialPorts(found);
}

}  // namespace liftdesk
