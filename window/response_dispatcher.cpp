#include "window/response_dispatcher.h"

#include "protocol/unit_answer.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "window/trace.h"

namespace liftdesk {

namespace {
// "IDD_MESSAGE7": put together without formatted printing, which would cost more than the lookup.
std::string messageKey(int number) { return "IDD_MESSAGE" + std::to_string(number); }
}  // namespace

std::string ResponseDispatcher::text(const std::string& key) const {
    return lookup_ ? lookup_(key, kShortText) : std::string();
}

void ResponseDispatcher::floorBoxEffect(int port, std::string floorText, WindowEffects& out) const {
    if (const ControlId box = floorBoxOfPort(port); box != ControlId::None)
        out.push_back(WindowEffect::setText(box, std::move(floorText)));
}

void ResponseDispatcher::enterExtensionMode(bool enter, WindowEffects& out) {
    if (mode_.load() != enter) out.push_back(WindowEffect::idColumn(enter));
    mode_.store(enter);
    out.push_back(WindowEffect::refreshHeaders(enter));
    out.push_back(WindowEffect::clearPortBoxes());
}

void ResponseDispatcher::settingEffects(const UnitAnswer& answer, WindowEffects& out) {
    const SettingSpec& spec = *answer.setting;
    const SettingRow& row = settingRow(spec);
    const bool portFunction = spec.code == CMD_PORT_FUNCTION;
    if (answer.kind == UnitAnswer::Kind::SettingAcknowledged) {
        const int option = spec.isSeconds() ? 1 : optionOfParam(spec, answer.status);
        out.push_back(WindowEffect::notice(text(messageKey(row.firstAckNotice + option - 1))));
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
        if (portFunction) enterExtensionMode(option == static_cast<int>(spec.optionCount), out);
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
    if (portFunction && optionOfParam(spec, answer.value) == static_cast<int>(spec.optionCount)) {
        // A query that finds the unit already in extension mode keeps what the boxes show.
        if (!mode_.load()) {
            out.push_back(WindowEffect::idColumn(true));
            out.push_back(WindowEffect::clearPortBoxes());
        }
        mode_.store(true);
        out.push_back(WindowEffect::refreshHeaders(true));
    } else if (portFunction && optionOfParam(spec, answer.value) != 0 && mode_.load()) {
        // The unit says it is no longer in extension-number setting: the rows follow it.
        enterExtensionMode(false, out);
    }
    // The option list's entry, or an empty box when the value is outside the list.
    const int option = optionOfParam(spec, answer.value);
    out.push_back(WindowEffect::setText(row.resultBox, option ? text(optionItemKey(row, option)) : ""));
    if (option) out.push_back(WindowEffect::valueRead(row.valueList, option - 1));
}

bool ResponseDispatcher::dispatch(const FrameBytes& received, WindowEffects& out) {
    const std::optional<UnitAnswer> answer =
        decodeAnswer(received, mode_.load() ? PortReading::WindowExtensionMode : PortReading::WindowNormalMode);
    if (!answer) return false;
    if (asked_ && !asked_->answered(answer->code)) {
        out.push_back(WindowEffect::unrequested(frameToHex(received)));
        return true;
    }
    show(*answer, out);
    return true;
}

void ResponseDispatcher::show(const UnitAnswer& answerValue, WindowEffects& out) {
    const UnitAnswer* answer = &answerValue;

    auto notice = [&](int number) { out.push_back(WindowEffect::notice(text(messageKey(number)))); };
    auto traceFlags = [&] {
        trace("aBufRecAtCmd[3] = %x\n",
              static_cast<unsigned>(static_cast<int>(static_cast<std::int8_t>(answer->flags))));
    };
    switch (answer->kind) {
    case UnitAnswer::Kind::FloorStored:
        notice(7);
        break;
    case UnitAnswer::Kind::Floor:
        floorBoxEffect(answer->port, answer->floor, out);
        break;
    case UnitAnswer::Kind::DeletedAll:
        traceFlags();
        // The unit holds no floor now: no box may still show one.
        out.push_back(WindowEffect::clearPortBoxes());
        notice(29);
        break;
    case UnitAnswer::Kind::FloorDeleted:
        traceFlags();
        floorBoxEffect(answer->port, "ffffff", out);
        break;
    case UnitAnswer::Kind::SettingValue:
    case UnitAnswer::Kind::SettingAcknowledged:
    case UnitAnswer::Kind::SettingOther:
        settingEffects(*answer, out);
        break;
    }
}

}  // namespace liftdesk
