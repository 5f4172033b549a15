#include "client/profile_layout.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace liftdesk {

namespace {
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ProfileRefusal fault(ProfileProblem problem, int line, std::string_view text) {
    ProfileRefusal refusal{problem, line};
    refusal.text = std::string(text);
    return refusal;
}
}  // namespace

std::optional<ProfileRefusal> checkProfileLayout(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    std::map<std::string, int> sectionLines;  // lower-case name -> line of its header
    std::map<std::string, int> keyLines;      // keys of the current section
    std::string section;                      // as written; empty before the first
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) return fault(ProfileProblem::UnclosedSection, number, line);
            section = std::string(trimmed(line.substr(1, close - 1)));
            const auto [first, fresh] = sectionLines.emplace(lower(section), number);
            if (!fresh) {
                ProfileRefusal twice = fault(ProfileProblem::RepeatedSection, number, line);
                twice.section = section;
                twice.firstLine = first->second;
                return twice;
            }
            keyLines.clear();
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, eq));
        if (key.empty()) return fault(ProfileProblem::NotKeyValue, number, line);
        if (section.empty() && sectionLines.empty()) return fault(ProfileProblem::KeyBeforeSection, number, line);
        const auto [first, fresh] = keyLines.emplace(lower(key), number);
        if (!fresh) {
            ProfileRefusal twice = fault(ProfileProblem::RepeatedKey, number, line);
            twice.section = section;
            twice.key = std::string(key);
            twice.firstLine = first->second;
            return twice;
        }
    }
    return std::nullopt;
}

}  // namespace liftdesk
