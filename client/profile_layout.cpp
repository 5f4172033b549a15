#include "client/profile_layout.h"

#include "files/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

namespace liftdesk {

namespace {
// Stays a part of `text` even when empty: a name is kept as its place in the text.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return text.substr(0, 0);
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}


// Names in any case and the line each first stood on, as places in the text: a file of many
// keys costs no copy of each, twelve bytes a name, and an open-addressing table no allocation per
// name.
class NameLines {
public:
    explicit NameLines(std::string_view text) : text_(text) {}
    // The line `name` (a part of the text) first stood on, or 0 after noting it on `line`.
    int firstLine(std::string_view name, int line) {
        if (2 * (names_.size() + 1) > slots_.size()) grow();
        std::size_t slot = findSlot(name);
        if (slots_[slot] != 0) return names_[slots_[slot] - 1].line;
        names_.push_back({static_cast<std::uint32_t>(name.data() - text_.data()), static_cast<std::uint32_t>(name.size()), line});
        slots_[slot] = static_cast<std::uint32_t>(names_.size());
        return 0;
    }
    bool empty() const { return names_.empty(); }
    void clear() {
        names_.clear();
        slots_.assign(16, 0);
    }

private:
    std::size_t findSlot(std::string_view name) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = iniNameHash(name) & mask;
        while (slots_[slot] != 0 && !sameIniName(nameAt(slots_[slot] - 1), name)) slot = (slot + 1) & mask;
        return slot;
    }
    void grow() {
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
        for (std::size_t i = 0; i < names_.size(); ++i) slots_[findSlot(nameAt(i))] = static_cast<std::uint32_t>(i + 1);
    }
    std::string_view nameAt(std::size_t i) const { return text_.substr(names_[i].at, names_[i].size); }

    struct Name {
        std::uint32_t at;
        std::uint32_t size;
        int line;
    };
    std::string_view text_;
    std::vector<Name> names_;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16, 0);
};

ProfileRefusal fault(ProfileProblem problem, int line, std::string_view text) {
    ProfileRefusal refusal{problem, line};
    refusal.text = std::string(text);
    return refusal;
}
}  // namespace

std::optional<ProfileRefusal> checkProfileLayout(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    NameLines sectionLines(text);  // name (any case) -> line of its header
    NameLines keyLines(text);      // keys of the current section
    std::string section;                      // as written; empty before the first
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view line = trimmed(nextTextLine(text, pos).text);
        ++number;
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) return fault(ProfileProblem::UnclosedSection, number, line);
            section = std::string(trimmed(line.substr(1, close - 1)));
            if (const int first = sectionLines.firstLine(trimmed(line.substr(1, close - 1)), number)) {
                ProfileRefusal twice = fault(ProfileProblem::RepeatedSection, number, line);
                twice.section = section;
                twice.firstLine = first;
                return twice;
            }
            keyLines.clear();
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, eq));
        if (key.empty()) return fault(ProfileProblem::NotKeyValue, number, line);
        if (section.empty() && sectionLines.empty()) return fault(ProfileProblem::KeyBeforeSection, number, line);
        if (const int first = keyLines.firstLine(key, number)) {
            ProfileRefusal twice = fault(ProfileProblem::RepeatedKey, number, line);
            twice.section = section;
            twice.key = std::string(key);
            twice.firstLine = first;
            return twice;
        }
    }
    return std::nullopt;
}

}  // namespace liftdesk
