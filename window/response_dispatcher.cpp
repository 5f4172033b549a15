#include "window/response_dispatcher.h"

#include "window/notice_keys.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "window/trace.h"

namespace liftdesk {

std::string ResponseDispatcher::text(const std::string& key) const {
    return lookup_ ? lookup_(key, kShortText) : std::string();
}

void ResponseDispatcher::floorBoxEffect(int port, std::string floorText, WindowEffects& out) const {
    if (const ControlId box = floorBoxOfPort(port); box != ControlId::None)
        out.push_back(WindowEffect::setText(box, std::move(floorText)));
}

// An acknowledged port function (or a read one that changes the mode): the ID column follows the
// mode, the headers name it and no box keeps a floor of the other table.
void ResponseDispatcher::modeEffects(bool before, bool after, WindowEffects& out) const {
    if (before != after) out.push_back(WindowEffect::idColumn(after));
    out.push_back(WindowEffect::refreshHeaders(after));
    out.push_back(WindowEffect::clearPortBoxes());
}

void ResponseDispatcher::settingEffects(const LinkAnswer& linkAnswer, WindowEffects& out) const {
    const UnitAnswer& answer = linkAnswer.answer;
    const SettingSpec& spec = *answer.setting;
    const SettingRow& row = settingRow(spec);
    const bool portFunction = spec.code == CMD_PORT_FUNCTION;
    const bool before = linkAnswer.extensionBefore;
    const bool after = linkAnswer.extensionAfter;
    if (answer.kind == UnitAnswer::Kind::SettingAcknowledged) {
        const int option = spec.isSeconds() ? 1 : optionOfParam(spec, answer.status);
        out.push_back(WindowEffect::notice(text(acknowledgementNoticeKey(row, option))));
        // The result box shows the value the unit now holds: a time as the unit stores it. The list
        // shows it too, as read: it is no longer a change of the technician's.
        if (spec.isSeconds() && answer.status != 0) {
            const std::string seconds = std::to_string(secondsOfParam(answer.status));
            out.push_back(WindowEffect::setText(row.resultBox, seconds));
            out.push_back(WindowEffect::valueRead(row.valueList, -1, seconds));
        } else if (option > 0) {
            out.push_back(WindowEffect::setText(row.resultBox, text(optionItemKey(row, option))));
            out.push_back(WindowEffect::valueRead(row.valueList, option - 1));
        }
        // The port rows carry extension IDs exactly while the port function is its last option.
        if (portFunction) modeEffects(before, after, out);
        return;
    }
    if (answer.kind != UnitAnswer::Kind::SettingValue) return;
    if (spec.isSeconds()) {
        // A time travels as seconds / 5 + 1; byte 0 stands for no time at all (it would read as
        // -5 s), so it leaves the box empty.
        const std::string seconds = answer.value == 0 ? std::string() : std::to_string(secondsOfParam(answer.value));
        out.push_back(WindowEffect::setText(row.resultBox, seconds));
        // What was read is what its Set button writes back.
        if (!seconds.empty()) out.push_back(WindowEffect::valueRead(row.valueList, -1, seconds));
        return;
    }
    if (spec.code == CMD_SYSTEM_TYPE) trace("in\n");
    if (portFunction && after) {
        // A query that finds the unit already in extension mode keeps what the boxes show.
        if (!before) {
            out.push_back(WindowEffect::idColumn(true));
            out.push_back(WindowEffect::clearPortBoxes());
        }
        out.push_back(WindowEffect::refreshHeaders(true));
    } else if (portFunction && before) {
        // The unit says it is no longer in extension-number setting: the rows follow it.
        modeEffects(before, after, out);
    }
    // The option list's entry, or an empty box when the value is outside the list.
    const int option = optionOfParam(spec, answer.value);
    out.push_back(WindowEffect::setText(row.resultBox, option ? text(optionItemKey(row, option)) : ""));
    if (option) out.push_back(WindowEffect::valueRead(row.valueList, option - 1));
}

bool ResponseDispatcher::dispatch(const FrameBytes& received, WindowEffects& out) {
    const std::optional<LinkAnswer> answer = reader_.read(received);
    if (!answer) return false;
    show(*answer, out);
    return true;
}

void ResponseDispatcher::show(const UnitAnswer& answer, WindowEffects& out) {
    show(followedAnswer(answer, FrameBytes{}, mode_), out);
}

void ResponseDispatcher::show(const LinkAnswer& linkAnswer, WindowEffects& out) const {
    if (!linkAnswer.requested) {
        out.push_back(WindowEffect::unrequested(frameToHex(linkAnswer.frame)));
        return;
    }
    const UnitAnswer& answer = linkAnswer.answer;
    auto notice = [&](const char* key) { out.push_back(WindowEffect::notice(text(key))); };
    auto traceFlags = [&] {
        trace("aBufRecAtCmd[3] = %x\n",
              static_cast<unsigned>(static_cast<int>(static_cast<std::int8_t>(answer.flags))));
    };
    switch (answer.kind) {
    case UnitAnswer::Kind::FloorStored:
        notice(kFloorStoredNotice);
        break;
    case UnitAnswer::Kind::Floor:
        floorBoxEffect(answer.port, answer.floor, out);
        break;
    case UnitAnswer::Kind::DeletedAll:
        traceFlags();
        // The unit holds no floor now: no box may still show one.
        out.push_back(WindowEffect::clearPortBoxes());
        notice(kDeletedAllNotice);
        break;
    case UnitAnswer::Kind::FloorDeleted:
        traceFlags();
        floorBoxEffect(answer.port, "ffffff", out);
        break;
    case UnitAnswer::Kind::SettingValue:
    case UnitAnswer::Kind::SettingAcknowledged:
    case UnitAnswer::Kind::SettingOther:
        settingEffects(linkAnswer, out);
        break;
    }
}

}  // namespace liftdesk
