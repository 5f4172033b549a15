/*
 * Translates COM names to Linux device paths with one pattern anchored at both ends.
 */
#include "ui/port_names.h"

#include <QRegularExpression>

namespace liftdesk {

QString portDevicePath(const QString& boxText) {
#ifdef _WIN32
    return boxText;
#else
    static const QRegularExpression comName(QStringLiteral("^com([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(boxText);
    if (!match.hasMatch()) return boxText;
    // "COM3" gives /dev/ttyS2; "com0" and "com1000" do not match and were returned unchanged
    // above.
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
#endif
}

}  // namespace liftdesk
