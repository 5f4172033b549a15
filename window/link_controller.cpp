/*
 * Connects a link session to the window. Outgoing operations pass through the request builder to
 * the session, while answers pass through the dispatcher and come out as window effects.
 * sessionCallbacks translates the session's events into the window's callbacks, looking up texts
 * on the way. Its lambdas hold a pointer to this controller, so the controller must stay in place
 * while the session lives.
 */
#include "window/link_controller.h"

#include "window/box_reading.h"
#include "window/notice_keys.h"

namespace liftdesk {

LinkNoticeText linkNoticeText(LinkNotice notice) {
    switch (notice) {
    case LinkNotice::NotOpenForRequest: return {kLinkClosedForSendNotice, kShortText};
    case LinkNotice::NotOpenForRawSend: return {kLinkClosedForRawSendNotice, kLongText};
    case LinkNotice::WriteFailed: return {kWriteFailedNotice, kLongText};
    }
    // Reached only by a value outside the enumerators; it gets the write-failure text.
    return {kWriteFailedNotice, kLongText};
}

// Member order matters: sessionCallbacks() reads callbacks_ while session_ is being built, and the
// dispatcher takes lookup_, so both must be declared earlier.
LinkController::LinkController(TextLookup lookup, ExtensionMode& mode, LinkCallbacks callbacks, LineFactory makeLine)
    : lookup_(std::move(lookup)),
      callbacks_(std::move(callbacks)),
      dispatcher_(lookup_, mode),
      session_(mode, sessionCallbacks(), std::move(makeLine)) {}

SessionCallbacks LinkController::sessionCallbacks() {
    SessionCallbacks s;
    if (callbacks_.postAnswers) {
        // The answers go out unconverted; the receiver has to call effectsOf itself.
        s.answers = callbacks_.postAnswers;
    } else {
        // Here the conversion runs on whichever thread delivers the answers, and a chunk that
        // produces no effects is not posted.
        s.answers = [this](LinkAnswers&& answers) {
            if (!callbacks_.postEffects) return;
            WindowEffects effects = effectsOf(answers);
            if (!effects.empty()) callbacks_.postEffects(std::move(effects));
        };
    }
    s.lost = [this](std::string reason) {
        if (callbacks_.postEffects) callbacks_.postEffects(WindowEffects{WindowEffect::linkLost(std::move(reason))});
    };
    s.notice = [this](LinkNotice notice) {
        const LinkNoticeText text = linkNoticeText(notice);
        // The notice is shown even without a lookup, with empty text.
        if (callbacks_.showNotice) callbacks_.showNotice(lookup_ ? lookup_(text.key, text.capacity) : std::string());
    };
    s.statusChanged = [this](LinkStatus status) {
        // Only the closed status uses the short text capacity.
        if (callbacks_.setStatusText)
            callbacks_.setStatusText(statusText(status, status == LinkStatus::Closed ? kShortText : kLongText));
    };
    s.pause = callbacks_.pause;
    s.countdownArmed = callbacks_.countdownArmed;
    s.toHome = callbacks_.toWindow;
    s.openEnded = callbacks_.openEnded;
    s.asked = callbacks_.asked;
    return s;
}

std::string LinkController::statusText(LinkStatus status, int capacity) const {
    return linkStatusText(lookup_, status, session_.place(), capacity);
}

void LinkController::openAction(const std::string& portName, const std::string& speedText) {
    session_.open(portName, boxInteger(speedText));
}

bool LinkController::sendRequest(const UnitOperation& op, const RequestBuilder::FloorBoxReader& readFloorBox) {
    // The builder is told whether the link is open and may refuse; a refusal shows its notice and
    // nothing reaches the session.
    const RequestOutcome outcome = builder_.build(op, session_.isOpen(), readFloorBox);
    if (!outcome.ready()) {
        if (callbacks_.showNotice) callbacks_.showNotice(lookup_ ? lookup_(outcome.noticeKey, outcome.noticeCapacity) : "");
        return false;
    }
    return session_.sendFrame(outcome.frame.bytes);
}

WindowEffects LinkController::effectsOf(const LinkAnswers& answers) const {
    WindowEffects effects;
    // All answers append to one list, which keeps their effects in the order of arrival.
    for (const LinkAnswer& answer : answers) dispatcher_.show(answer, effects);
    return effects;
}

}  // namespace liftdesk
