/*
 * Decodes a frame in the current extension mode, checks that a request awaited the answer, and
 * works out the mode that follows. Only answers about the port function can change the mode, and
 * followedAnswer is the one place here that stores it.
 */
#include "session/link_answer.h"

#include "protocol/unit_settings.h"

namespace liftdesk {

bool extensionModeAfter(const UnitAnswer& answer, bool before) {
    if (!answer.setting || answer.setting->code != CMD_PORT_FUNCTION) return before;
    const SettingSpec& spec = *answer.setting;
    const int last = static_cast<int>(spec.optionCount);
    // An acknowledgement carries the parameter in its status: with four options counted from 1,
    // status 4 is option 4, the last, and switches the mode on; status 2 switches it off.
    if (answer.kind == UnitAnswer::Kind::SettingAcknowledged) return optionOfParam(spec, answer.status) == last;
    if (answer.kind != UnitAnswer::Kind::SettingValue) return before;
    const int option = optionOfParam(spec, answer.value);
    if (option == last) return true;
    return option != 0 ? false : before;  // a value outside the list says nothing
}

LinkAnswer followedAnswer(const UnitAnswer& answer, const FrameBytes& frame, ExtensionMode& mode) {
    LinkAnswer out;
    out.answer = answer;
    out.frame = frame;
    out.request = answer.code;
    out.extensionBefore = mode.load();
    out.extensionAfter = extensionModeAfter(answer, out.extensionBefore);
    mode.store(out.extensionAfter);
    return out;
}

std::optional<LinkAnswer> AnswerReader::read(const FrameBytes& frame) {
    const bool extension = mode_.load();
    const std::optional<UnitAnswer> answer =
        decodeAnswer(frame, extension ? PortReading::WindowExtensionMode : PortReading::WindowNormalMode);
    if (!answer) return std::nullopt;
    // Returns before followedAnswer, so an answer nobody awaited carries the same mode before and
    // after and leaves the stored one alone.
    if (asked_ && !asked_->answered(answer->code)) {
        LinkAnswer unasked;
        unasked.answer = *answer;
        unasked.frame = frame;
        unasked.requested = false;
        unasked.extensionBefore = unasked.extensionAfter = extension;
        return unasked;
    }
    return followedAnswer(*answer, frame, mode_);
}

}  // namespace liftdesk
