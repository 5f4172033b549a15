// Every row of the settings table is documented where a technician looks: liftctl's help (the
// overview's list, `set --help`'s values, `get --help`'s names) and docs/liftctl.md's table of
// settings, with the values the table gives it. A new row that is not documented fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "cli/help_text.h"
#include "protocol/unit_settings.h"

namespace liftdesk {
namespace {

// "1 disabled, 2 analog-protocol, ..." or "15 to 1200 seconds", as both places write it.
std::string valuesOf(const SettingSpec& spec) {
    if (spec.isSeconds()) return std::to_string(spec.minSeconds) + " to " + std::to_string(spec.maxSeconds) + " seconds";
    std::string out;
    for (std::size_t i = 0; i < spec.optionCount; ++i)
        out += (i ? ", " : "") + std::to_string(i + 1) + " " + spec.options[i];
    return out;
}

// The text after "  NAME   " on the line of a help text that starts so; "" when there is none.
std::string helpLineOf(const std::string& help, const std::string& name) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  " + name + " ", 0) != 0) continue;
        const std::size_t values = line.find_first_not_of(' ', name.size() + 2);
        return values == std::string::npos ? std::string() : line.substr(values);
    }
    return {};
}

// docs/liftctl.md's table under "| Setting | Values |": each row's setting and its values, without
// the backticks.
std::map<std::string, std::string> documentedSettings() {
    std::ifstream file(std::string(LIFTDESK_SOURCE_DIR) + "/docs/liftctl.md");
    std::map<std::string, std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(file, line);) {
        if (line == "| Setting | Values |") {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) break;
        std::string plain;
        for (const char c : line)
            if (c != '`') plain += c;
        const std::size_t bar = plain.find(" | ", 2);
        if (bar == std::string::npos) continue;
        std::string values = plain.substr(bar + 3);
        values.erase(values.find_last_not_of(" |") + 1);
        rows[plain.substr(2, bar - 2)] = values;
    }
    return rows;
}

TEST(SettingsDocumented, EverySettingIsInTheHelpAndTheManualWithItsValues) {
    const std::string overview = helpText("");
    const std::string get = helpText("get");
    const std::string set = helpText("set");
    std::map<std::string, std::string> expected;
    for (const SettingSpec& spec : kSettings) {
        SCOPED_TRACE(spec.name);
        expected[spec.name] = valuesOf(spec);
        EXPECT_EQ(helpLineOf(overview, spec.name).rfind(valuesOf(spec), 0), 0u) << overview;
        // Times may share a line there.
        EXPECT_TRUE(std::regex_search(set, std::regex(std::string(" ") + spec.name + " +" + valuesOf(spec)))) << set;
        EXPECT_NE(get.find(std::string(" ") + spec.name), std::string::npos) << get;
    }
    EXPECT_EQ(documentedSettings(), expected) << "docs/liftctl.md's table of settings";
}

}  // namespace
}  // namespace liftdesk
