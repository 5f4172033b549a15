#include "window/control_id.h"

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace liftdesk {

namespace {
// Each enumerator of the main window with its name, lower-cased at the first letter.
std::vector<std::pair<ControlId, std::string>> namedMainWindowControls() {
    std::vector<std::pair<ControlId, std::string>> named;
#define LIFTDESK_CONTROL_NAME(name, number) named.emplace_back(ControlId::name, #name);
    LIFTDESK_MAIN_WINDOW_CONTROLS(LIFTDESK_CONTROL_NAME)
#undef LIFTDESK_CONTROL_NAME
    for (auto& entry : named) entry.second[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(entry.second[0])));
    return named;
}
}  // namespace

const char* mainWindowControlName(ControlId id) {
    static const auto named = namedMainWindowControls();
    if (id == ControlId::Unnumbered) return "secondsUnit";  // the main window's only unnumbered labels
    for (const auto& [control, name] : named)
        if (control == id) return name.c_str();
    return "";
}

std::ostream& operator<<(std::ostream& out, ControlId id) {
    const char* name = mainWindowControlName(id);
    return out << (*name ? name : "control") << " (" << keyNumber(id) << ")";
}

}  // namespace liftdesk
