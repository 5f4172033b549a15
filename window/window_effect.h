#pragma once
// What an answer from the unit does to the main window, as values. Dispatch runs on the receive
// worker; the window applies the effects, in the order given, on its own thread.

#include <string>
#include <vector>

#include "window/control_id.h"

namespace liftdesk {

struct WindowEffect {
    enum class Kind {
        SetText,         // control `controlId` gets `text`
        Notice,          // a notice showing `text` (already looked up)
        IdColumn,        // enable (`on`) or disable the 16 ID boxes
        RefreshHeaders,  // column headers for `on` = extension mode at dispatch time
        ClearPortBoxes,  // empty all floor and ID boxes
        LinkLost,        // the device went away; the link closes as the Close action would
        ValueRead,       // the value list `controlId` shows what the unit holds: entry `index`
                         // (an option list) or `text` (a list of seconds)
        Unrequested,     // an answer no request asked for: counted, not shown (`text`: its bytes in hex)
    };
    Kind kind;
    ControlId controlId = ControlId::None;
    std::string text;
    bool on = false;
    int index = -1;

    static WindowEffect setText(ControlId id, std::string t) { return {Kind::SetText, id, std::move(t), false}; }
    static WindowEffect valueRead(ControlId list, int entry, std::string t = {}) {
        return {Kind::ValueRead, list, std::move(t), false, entry};
    }
    static WindowEffect notice(std::string t) { return {Kind::Notice, ControlId::None, std::move(t), false}; }
    static WindowEffect idColumn(bool enable) { return {Kind::IdColumn, ControlId::None, {}, enable}; }
    static WindowEffect refreshHeaders(bool extensionMode) {
        return {Kind::RefreshHeaders, ControlId::None, {}, extensionMode};
    }
    static WindowEffect clearPortBoxes() { return {Kind::ClearPortBoxes, ControlId::None, {}, false}; }
    static WindowEffect linkLost(std::string reason) {
        return {Kind::LinkLost, ControlId::None, std::move(reason), false};
    }

    static WindowEffect unrequested(std::string hex) {
        return {Kind::Unrequested, ControlId::None, std::move(hex), false};
    }

    bool operator==(const WindowEffect& o) const {
        return kind == o.kind && controlId == o.controlId && text == o.text && on == o.on && index == o.index;
    }
};

using WindowEffects = std::vector<WindowEffect>;

}  // namespace liftdesk
