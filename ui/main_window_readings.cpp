// The main window's readings and changes: a value read from the unit counts as read only while the
// link it was read on is open; a value the technician typed or chose is marked as changed until
// the unit holds it. Both are drawn (a changed value bold on a pale yellow ground, one read on an
// earlier link in grey italics, an empty result box with "not read on this link") and heard by a
// screen reader (the marker's words in the control's description).
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "i18n/placeholder_text.h"
#include "protocol/frames.h"
#include "ui/filled_text.h"
#include "ui/main_window.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"

namespace liftdesk {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }

enum class Marker { None, Changed, Stale };

const QColor kChangedGround(0xff, 0xf1, 0xb8);  // pale yellow, dark text stays readable on it
const QColor kStaleText(0x33, 0x33, 0x33);  // darker than a disabled control's text: it can still be chosen

void drawMarker(QWidget* widget, Marker marker) {
    // Only the roles and attributes of the marker are set: the rest follows the window (its font
    // and language switches) as before.
    QPalette palette;
    QFont font;
    if (marker == Marker::Changed) {
        palette.setColor(QPalette::Base, kChangedGround);
        palette.setColor(QPalette::Button, kChangedGround);
        font.setBold(true);
    } else if (marker == Marker::Stale) {
        palette.setColor(QPalette::Text, kStaleText);
        palette.setColor(QPalette::ButtonText, kStaleText);
        font.setItalic(true);
    }
    widget->setPalette(palette);
    widget->setFont(font);
    widget->setProperty("liftdeskMarker", static_cast<int>(marker));
}
}  // namespace

bool MainWindow::hasUnsetChanges() const {
    for (ValueOrigin origin : origins_)
        if (origin == ValueOrigin::Chosen) return true;
    for (int port = 1; port <= kPortCount; ++port)
        if (floorOrigins_[static_cast<std::size_t>(port - 1)] == ValueOrigin::Chosen &&
            !controlText(portRow(port).floorBox).isEmpty())
            return true;
    return false;
}

QString MainWindow::markerOf(ControlId id) const {
    const QWidget* widget = control(id);
    if (!widget) return {};
    switch (static_cast<Marker>(widget->property("liftdeskMarker").toInt())) {
    case Marker::None: return {};
    case Marker::Changed: return textOr("IDD_MARK_CHANGED", "已更改");
    case Marker::Stale: return textOr("IDD_MARK_STALE", "不是本次连接读取的");
    }
    return {};
}

void MainWindow::refreshMarkers() {
    if (!link_) return;
    const QString notRead = textOr("IDD_NOT_READ_ON_LINK", "本次连接未读取");
    auto describe = [this](QWidget* widget, const QString& description) {
        if (widget->accessibleDescription() == description) return;
        widget->setAccessibleDescription(description);
        QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    };
    for (const SettingRow& row : kSettingRows) {
        const ValueOrigin origin = origins_[settingIndex(row)];
        const Marker marker = origin == ValueOrigin::Chosen        ? Marker::Changed
                              : origin == ValueOrigin::ReadEarlier ? Marker::Stale
                                                                   : Marker::None;
        QWidget* values = control(row.valueList);
        if (values->property("liftdeskMarker").toInt() != static_cast<int>(marker)) drawMarker(values, marker);
        // The list's description says what its value is for, and then its marker.
        const QString mark = markerOf(row.valueList);
        describe(values, mark.isEmpty() ? values->accessibleName() : values->accessibleName() + QStringLiteral(", ") + mark);
        // An empty result box says why, on the screen and to a screen reader.
        auto* result = controls_.get<QLineEdit>(row.resultBox);
        result->setPlaceholderText(notRead);
        describe(result, result->text().isEmpty() ? notRead : QString());
    }
    for (int port = 1; port <= kPortCount; ++port) {
        const ControlId box = portRow(port).floorBox;
        const bool changed = floorOrigins_[static_cast<std::size_t>(port - 1)] == ValueOrigin::Chosen &&
                             !controlText(box).isEmpty();
        const Marker marker = changed ? Marker::Changed : Marker::None;
        if (control(box)->property("liftdeskMarker").toInt() != static_cast<int>(marker)) drawMarker(control(box), marker);
        describe(control(box), markerOf(box));
    }
}

void MainWindow::floorEdited(int port) {
    if (windowSetsValues_) return;  // an answer or an emptying, not the technician
    const bool typed = !controlText(portRow(port).floorBox).isEmpty();
    floorOrigins_[static_cast<std::size_t>(port - 1)] = typed ? ValueOrigin::Chosen : ValueOrigin::StartUp;
    refreshMarkers();
}

void MainWindow::forgetReadings() {
    // The result boxes hold what the unit answered on the link that ended: emptied.
    for (const SettingRow& row : kSettingRows) {
        setControlText(row.resultBox, {});
        ValueOrigin& origin = origins_[settingIndex(row)];
        if (origin == ValueOrigin::ReadFromUnit) origin = ValueOrigin::ReadEarlier;
    }
    // The floors read are emptied; floors typed stay, still changes of the technician's.
    for (int port = 1; port <= kPortCount; ++port) {
        ValueOrigin& origin = floorOrigins_[static_cast<std::size_t>(port - 1)];
        if (origin == ValueOrigin::Chosen) continue;
        windowSetsValues_ = true;
        setControlText(portRow(port).floorBox, {});
        windowSetsValues_ = false;
        origin = ValueOrigin::StartUp;
    }
    portFunctionKnown_ = false;
    askingPortFunction_ = false;
    refreshMarkers();
}

void MainWindow::markWritten(const std::vector<SetAllPlan::Write>& writes, std::size_t count) {
    // What the unit acknowledged it now holds: read, no longer a change.
    for (std::size_t i = 0; i < writes.size() && i < count; ++i) {
        const SetAllPlan::Write& w = writes[i];
        if (w.setting)
            origins_[settingIndex(*w.setting)] = ValueOrigin::ReadFromUnit;
        else if (w.port >= 1 && w.port <= kPortCount)
            floorOrigins_[static_cast<std::size_t>(w.port - 1)] = ValueOrigin::ReadFromUnit;
    }
    refreshMarkers();
}

QString MainWindow::operationInWords(const UnitOperation& op) const {
    using Kind = UnitOperation::Kind;
    const std::string port = std::to_string(op.port);
    const std::string id = std::to_string(op.extensionId);
    QString what;
    if (op.setting) {
        what = settingSubject(settingRow(*op.setting));
    } else if (op.kind == Kind::DeleteAll) {
        return controlText(ControlId::DeleteAllButton).remove(QLatin1Char('&')).trimmed();
    } else if (op.isExtKind()) {
        what = q(filledPlaceholders(lookup("IDD_ROW_EXT_FLOOR", kLongText), {{"{port}", port}, {"{id}", id}}));
    } else {
        what = q(filledPlaceholders(lookup("IDD_ROW_PORT_FLOOR", kLongText), {{"{port}", port}}));
    }
    switch (op.kind) {
    case Kind::GetFloor:
    case Kind::GetExt:
    case Kind::GetSetting: return q(filledPlaceholders(lookup("IDD_WORDS_QUERY", kLongText), {{"{what}", what.toStdString()}}));
    case Kind::DeleteFloor:
    case Kind::DeleteExt: return q(filledPlaceholders(lookup("IDD_WORDS_DELETE", kLongText), {{"{what}", what.toStdString()}}));
    case Kind::SetFloor:
    case Kind::SetExt: return QStringLiteral("%1 \u2192 %2").arg(what, q(op.floor));
    case Kind::SetSetting: {
        if (!op.setting || !op.hasParam) return what;
        const SettingRow& row = settingRow(*op.setting);
        QString value;
        if (op.setting->isSeconds())
            value = filledText(wholeText("IDD_WHOLE_SECONDS"), {{"{seconds}", QString::number(secondsOfParam(op.param))}});
        else if (const int option = optionOfParam(*op.setting, op.param); option > 0)
            value = q(lookup(optionItemKey(row, option).c_str(), kLongText)).trimmed();
        return QStringLiteral("%1 \u2192 %2").arg(what, value);
    }
    case Kind::DeleteAll: break;
    }
    return what;
}

Error MainWindow::inWords(Error error, const std::optional<UnitOperation>& op) const {
    // The failure names its request in the window's language, never by liftctl's command words.
    if (op && !error.subject.empty()) error.subject = operationInWords(*op).toStdString();
    return error;
}

void MainWindow::announceStatus() {
    // A screen reader hears every change of the status line.
    QWidget* status = control(ControlId::StatusLine);
    const QString text = controlText(ControlId::StatusLine);
    if (status->accessibleName() == text) return;
    status->setAccessibleName(text);
    QAccessibleEvent named(status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(status, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace liftdesk
