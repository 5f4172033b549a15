#pragma once
// How the keys of section "String" are formed from dialog ids, control ids and language names.

#include <string>

namespace liftdesk {

// "IDD%d_Title": the caption of a dialog.
inline std::string titleKey(int dialogId) { return "IDD" + std::to_string(dialogId) + "_Title"; }

// "IDD%d_%d": the label of a control; labels without an id of their own share the key of id -1.
inline std::string controlKey(int dialogId, int controlId) {
    return "IDD" + std::to_string(dialogId) + "_" + std::to_string(controlId);
}

// "%s_%s" in the settings file: the display name, in language `current`, of language `other`.
inline std::string displayNameKey(const std::string& current, const std::string& other) {
    return current + "_" + other;
}

}  // namespace liftdesk
