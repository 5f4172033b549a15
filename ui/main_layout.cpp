/*
 * Holds the main window's layout as a flat table, plus the starting entries of its lists and a few
 * yes/no questions about control ids. The window walks the table once to create its widgets,
 * asking here which boxes take digits only, which labels wrap, and which controls start hidden or
 * disabled. Later passes, such as stacking the notes and naming the "s" labels, walk the same
 * order again, so the sequence of entries matters as much as their coordinates. Nothing here keeps
 * state that changes after the table is built.
 */
#include "ui/main_layout.h"

#include <algorithm>
#include <array>

#include "client/unit_finder.h"
#include "protocol/frames.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"

namespace liftdesk {

namespace {
using K = ControlKind;
using C = ControlId;

// Columns shared by every settings row: result box, "s", query, list, "s", set.
constexpr int kResultX = 218, kResultW = 94;
// Two units past the result box, whose right edge is 218 + 94 = 312; the 6-unit "s" then ends at
// 320, just before the query button at 322.
constexpr int kSecondsAfterResultX = 314;
constexpr int kQueryX = 322, kQueryW = 34;
constexpr int kListX = 360, kListW = 116;
constexpr int kSecondsAfterListX = 478;
constexpr int kSetX = 490, kSetW = 36;
constexpr int kRowHeight = 12;

// The controls of one setting, as its window row names them, at height y; a time's list is
// editable and its boxes are followed by "s".
void addSettingsRow(std::vector<ControlSpec>& out, std::uint8_t code, int y) {
    // The code must belong to a known setting, since the lookup's result is dereferenced
    // unchecked.
    const SettingSpec& spec = *settingForCode(code);
    const SettingRow& row = settingRow(spec);
    const bool seconds = spec.isSeconds();
    out.push_back({row.resultBox, K::Box, kResultX, y, kResultW, kRowHeight, ""});
    // The "s" labels share one id, so the window tells them apart by position alone: result box
    // first, then list, for unlock time 1 and then unlock time 2. Swapping these pushes or the
    // order of the two rows would give screen readers the wrong names.
    if (seconds) out.push_back({C::Unnumbered, K::Label, kSecondsAfterResultX, y + 2, 6, 8, "s"});
    out.push_back({row.queryButton, K::Button, kQueryX, y, kQueryW, kRowHeight, "查询"});
    out.push_back({row.valueList, seconds ? K::EditableList : K::List, kListX, y, kListW, kRowHeight + 1, ""});
    if (seconds) out.push_back({C::Unnumbered, K::Label, kSecondsAfterListX, y + 2, 6, 8, "s"});
    out.push_back({row.setButton, K::Button, kSetX, y, kSetW, kRowHeight, "设置"});
}

std::vector<ControlSpec> buildControls() {
    std::vector<ControlSpec> c;
    // Link bar
    c.push_back({C::SerialPortGroup, K::Group, 7, 7, 533, 30, "串口"});
    c.push_back({C::QueryAllButton, K::Button, 13, 16, 38, 14, "全部查询"});
    c.push_back({C::SetAllButton, K::Button, 54, 16, 38, 14, "全部设置"});
    c.push_back({C::DeleteAllButton, K::Button, 95, 16, 38, 14, "全部删除"});
    c.push_back({C::ClearPortBoxesButton, K::Button, 136, 16, 32, 14, "清空"});
    c.push_back({C::PortCaption, K::Label, 173, 19, 21, 8, "串口"});
    // Wide enough for a common device path ("/dev/ttyUSB0") beside the drop-down arrow.
    c.push_back({C::PortBox, K::EditableList, 196, 16, 84, 13, ""});
    c.push_back({C::BaudRateCaption, K::Label, 284, 19, 36, 8, "波特率"});
    c.push_back({C::BaudRateBox, K::EditableList, 322, 16, 44, 13, ""});
    c.push_back({C::OpenButton, K::Button, 371, 16, 30, 14, "打开"});
    c.push_back({C::CloseButton, K::Button, 404, 16, 30, 14, "关闭"});
    // Much taller than the 8-unit captions because the window turns on word wrap for centred
    // labels, so a long status can run over several lines.
    c.push_back({C::StatusLine, K::CentredLabel, 438, 13, 98, 22, ""});

    // Port rows: sixteen rows spread evenly from y = 67 to y = 320.
    c.push_back({C::PortsGroup, K::Group, 7, 43, 196, 316, "控制"});
    c.push_back({C::FloorHeader, K::Label, 43, 55, 40, 8, "楼层号"});
    // Empty at first: refreshHeaders fills it when the extension is on and clears it again when it
    // is off.
    c.push_back({C::IdHeader, K::Label, 84, 55, 30, 8, ""});
    static const std::array<const char*, kPortCount> portLabels{
        "端口1", "端口2", "端口3", "端口4", "端口5", "端口6", "端口7", "端口8",
        "端口9", "端口10", "端口11", "端口12", "端口13", "端口14", "端口15", "端口16"};
    for (int i = 0; i < kPortCount; ++i) {
        const PortRowIds& row = kPortRows[static_cast<std::size_t>(i)];
        // Adding 7 before dividing by 15 rounds to the nearest unit, so rounding errors don't
        // build up down the column. Row 0 gives 67 + 7 / 15 = 67, row 1 gives 67 + 260 / 15 = 84,
        // and row 15 gives 67 + 3802 / 15 = 320.
        const int y = 67 + (i * 253 + 7) / 15;
        // Two units lower than the boxes centres the 8-unit text on their 12-unit height.
        c.push_back({row.label, K::Label, 10, y + 2, 31, 8, portLabels[static_cast<std::size_t>(i)]});
        c.push_back({row.floorBox, K::Box, 43, y, 37, 12, ""});
        c.push_back({row.idBox, K::Box, 84, y, 30, 12, ""});
        c.push_back({row.query, K::Button, 117, y, 25, 12, "查询"});
        c.push_back({row.set, K::Button, 144, y, 25, 12, "设置"});
        c.push_back({row.del, K::Button, 171, y, 25, 12, "删除"});
    }

    // Settings groups
    c.push_back({C::DockingModeGroup, K::Group, 211, 43, 329, 28, "1.协议对接方式和干接点对接方式选择"});
    addSettingsRow(c, CMD_DOCKING_MODE, 54);
    c.push_back({C::SystemTypeGroup, K::Group, 211, 75, 329, 33, "2.数字与模拟系统选择设置"});
    addSettingsRow(c, CMD_SYSTEM_TYPE, 88);
    c.push_back({C::CardPermissionGroup, K::Group, 211, 112, 329, 49, "3.刷卡权限选择设置"});
    addSettingsRow(c, CMD_CARD_PERMISSION, 124);
    // The second row of group 3, 18 units below the first; its list ends at 142 + 13 = 155, inside
    // the group's bottom edge at 161.
    addSettingsRow(c, CMD_UNLOCK_TIME_1, 142);
    c.push_back({C::UnlockTime2Group, K::Group, 211, 166, 329, 28, "4.对讲联动开锁时间设置"});
    addSettingsRow(c, CMD_UNLOCK_TIME_2, 177);
    c.push_back({C::ElevatorCallGroup, K::Group, 211, 199, 329, 28, "5.电梯召唤功能设置"});
    addSettingsRow(c, CMD_ELEVATOR_CALL, 210);
    c.push_back({C::PortFunctionGroup, K::Group, 211, 231, 329, 28, " 6.端口功能设置"});
    addSettingsRow(c, CMD_PORT_FUNCTION, 242);

    // Notes: stacked by their wrapped height once their texts are known; these are the starting places.
    c.push_back({C::NotesGroup, K::Group, 212, 263, 328, 96, "7.重要说明"});
    // layoutNotes keeps each note's x and width but replaces y and height, stacking the notes in
    // the order they stand here.
    c.push_back({C::Note1, K::Label, 218, 274, 316, 12, "1.电梯控制器无对接方式时，对接方式请选择“功能无效”。"});
    c.push_back({C::Note2, K::Label, 218, 288, 316, 12, "2.选择协议对接时，其他项无需设置。"});
    c.push_back({C::Note3, K::Label, 218, 302, 316, 12, "3.选择干接点对接时，只需设置端口地址。"});
    c.push_back({C::Note4, K::Label, 218, 316, 316, 12, "4.刷卡权限为自动选择时，只需设置端口1至端口8。"});
    c.push_back({C::Note5, K::Label, 218, 330, 316, 12, "5.使用电梯召唤功能时，两种对接方式均须设为“功能无效”。"});
    c.push_back({C::Note6, K::Label, 218, 344, 316, 12, "6.不使用电梯召唤功能时，请设置为“功能无”。"});

    // Language, below the port rows
    c.push_back({C::LanguageCaption, K::Label, 12, 343, 40, 8, "语言设置"});
    c.push_back({C::LanguageList, K::EditableList, 54, 341, 80, 13, ""});

    // Raw-data monitor: hidden and disabled; kept for its logs.
    c.push_back({C::MonitorGroup, K::Group, 212, 263, 328, 96, "串口数据"});
    // The monitor covers the same rectangle as the notes group, (212, 263) to (540, 359), so
    // showing it while the notes are visible would draw one over the other.
    c.push_back({C::MonitorTextLog, K::Box, 218, 274, 150, 12, ""});
    c.push_back({C::MonitorSendBox, K::MultiLineBox, 218, 290, 150, 40, ""});
    c.push_back({C::MonitorHexLog, K::MultiLineBox, 372, 274, 160, 56, ""});
    c.push_back({C::MonitorSendButton, K::Button, 218, 338, 40, 14, "发送"});
    c.push_back({C::MonitorClearButton, K::Button, 262, 338, 40, 14, "清除"});
    return c;
}

#ifdef _WIN32
// Drop-down lists sort their entries as text, without regard to case.
QStringList sortedAsText(QStringList entries) {
    // Text order is not numeric order: a "com10" would come before "com2". The stable sort keeps
    // entries that differ only in case in their given order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return entries;
}
#endif
}  // namespace

const std::vector<ControlSpec>& mainWindowControls() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // its entries.
    static const std::vector<ControlSpec> controls = buildControls();
    return controls;
}

QStringList initialListEntries(ControlId listId) {
    auto utf8 = [](std::initializer_list<const char*> texts) {
        QStringList out;
        for (const char* t : texts) out.append(QString::fromUtf8(t));
        return out;
    };
    switch (listId) {
    // Windows names its ports com1, com2, ...; elsewhere the list holds only the ports the system has.
#ifdef _WIN32
    case C::PortBox: return sortedAsText(utf8({"com1", "com2", "com3", "com4", "com5"}));
#else
    case C::PortBox: return {};
#endif
    // Speeds in the order of their numbers, without an empty entry.
    case C::BaudRateBox: {
        QStringList speeds;
        for (const long speed : kLineSpeeds) speeds.append(QString::number(speed));  // in numeric order
        return speeds;
    }
    // Suggestions only, as a time's list is editable. The start-up value of 60 is in both time
    // lists, last here and first in the next.
    case C::UnlockTime1List: return utf8({"15", "20", "25", "30", "35", "40", "45", "50", "55", "60"});
    case C::UnlockTime2List: return utf8({"60", "90", "120", "150", "180", "210"});
    // In this and the other fixed-choice lists the position carries the meaning: applyValueRead
    // selects the unit's answer by index, so index 1 shows the second entry. Reordering the texts
    // would show a wrong value.
    case C::CardPermissionList: return utf8({"手动按键", "自动选择"});
    case C::SystemTypeList: return utf8({"模拟系统", "数字系统"});
    case C::DockingModeList: return utf8({"功能无效", "模拟协议对接", "模拟干接点", "数字干接点"});
    case C::ElevatorCallList: return utf8({"功能无", "仅下行召唤", "上下行召唤"});
    case C::PortFunctionList: return utf8({"设置楼层", "分机号偶", "分机号奇", "分机号设置"});
    case C::LanguageList: return utf8({""});
    default: return {};
    }
}

bool isSortedList(ControlId id) { return id == C::PortBox; }

// Also serves as the mark of an untouched port box: after the first frame the window picks a
// system port only if the box still holds exactly this text and was not edited.
QString startUpPortText() {
#ifdef _WIN32
    return QStringLiteral("com1");
#else
    return {};
#endif
}

bool isDigitsOnlyBox(ControlId id) {
    // Covers both boxes of all the port rows. The validator built from this restricts typing; it
    // accepts an empty box.
    return std::any_of(kPortRows.begin(), kPortRows.end(),
                       [id](const PortRowIds& row) { return row.floorBox == id || row.idBox == id; });
}

// Each control named here is created hidden and disabled, and is watched so that the refresh timer
// can wake when it is shown. One left out would appear on top of the notes.
bool isMonitorControl(ControlId id) {
    return id == C::MonitorGroup || id == C::MonitorTextLog || id == C::MonitorSendBox || id == C::MonitorHexLog ||
           id == C::MonitorSendButton || id == C::MonitorClearButton;
}

// Consulted when the buttons are created, to start them disabled; the window refreshes them again
// with each status text.
bool isInertButton(ControlId id) { return id == C::QueryAllButton || id == C::SetAllButton; }

// A new note needs an entry here as well as in the table, or it would neither wrap nor be stacked
// with the others.
bool isNoteLabel(ControlId id) {
    return id == C::Note1 || id == C::Note2 || id == C::Note3 || id == C::Note4 || id == C::Note5 || id == C::Note6;
}

}  // namespace liftdesk
