/*
 * Words one scan result for the port list. Descriptive fields are trimmed before they are tested,
 * so one of spaces alone counts as unknown.
 */
#include "ui/port_entry_text.h"

#include <QStringList>

namespace liftdesk {

namespace {
QString trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

// The first thing the port's hardware tells of itself: the USB product, else what the scan found.
QString title(const SerialPortEntry& port) {
    const QString product = trimmed(port.product);
    return product.isEmpty() ? trimmed(port.description) : product;
}
}  // namespace

QString portEntryText(const SerialPortEntry& port) {
    const QString name = QString::fromStdString(port.name);
    const QString about = title(port);
    // Both values go in with one arg() call, so a "%2" inside a port's name is not taken for a
    // placeholder.
    return about.isEmpty() ? name : QStringLiteral("%1 \u2014 %2").arg(name, about);
}

// The hardware id, when known, has its own line between maker and serial number.
QString portToolTip(const SerialPortEntry& port) {
    QStringList lines;
    for (const QString& part : {title(port), trimmed(port.manufacturer), trimmed(port.hardwareId), trimmed(port.serialNumber)})
        if (!part.isEmpty()) lines.append(part);
    return lines.join(QLatin1Char('\n'));
}

QString portEntryPath(const SerialPortEntry& port) {
    return port.path.empty() ? QStringLiteral("/dev/") + QString::fromStdString(port.name)
                             : QString::fromStdString(port.path);
}

}  // namespace liftdesk
