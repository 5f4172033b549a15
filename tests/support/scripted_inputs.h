#pragma once
// What the window's boxes and lists show (window/button_action.h's ActionInputs), as a test sets
// it: a list not in `selections` has `unsetSelection` selected, a control not in `texts` shows "",
// and a list not in `counts` holds four entries. startUpInputs() is the window as it starts.

#include <map>
#include <string>

#include "window/button_action.h"

namespace liftdesk::test {

class ScriptedInputs : public ActionInputs {
public:
    int selection(ControlId list) const override {
        const auto it = selections.find(list);
        return it == selections.end() ? unsetSelection : it->second;
    }
    std::string text(ControlId id) const override {
        const auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    int entryCount(ControlId list) const override {
        const auto it = counts.find(list);
        return it == counts.end() ? 4 : it->second;
    }

    std::map<ControlId, int> selections;
    std::map<ControlId, std::string> texts;
    std::map<ControlId, int> counts;
    int unsetSelection = -1;
};

// A window at start-up: every option list at its first entry, both times at 60 s, no floors.
inline ScriptedInputs startUpInputs() {
    ScriptedInputs inputs;
    inputs.unsetSelection = 0;
    inputs.texts = {{ControlId::UnlockTime1List, "60"}, {ControlId::UnlockTime2List, "60"}};
    return inputs;
}

}  // namespace liftdesk::test
