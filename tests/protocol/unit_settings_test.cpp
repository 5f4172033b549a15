// The settings table and how a setting's value travels in one byte: options counted from 0 or 1,
// times as seconds / 5 + 1, each setting's query value apart from every value it can be set to.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "protocol/frames.h"
#include "protocol/unit_settings.h"

namespace liftdesk {
namespace {

const SettingSpec& setting(const char* name) {
    const SettingSpec* spec = findSetting(name);
    EXPECT_NE(spec, nullptr) << name;
    return spec ? *spec : kSettings[0];
}

TEST(UnitSettings, EachSettingIsFoundByItsNameInAnyCaseAndByItsCode) {
    const struct {
        const char* name;
        std::uint8_t code;
    } rows[] = {
        {"docking", CMD_DOCKING_MODE},   {"system", CMD_SYSTEM_TYPE},
        {"card", CMD_CARD_PERMISSION},   {"unlock1", CMD_UNLOCK_TIME_1},
        {"unlock2", CMD_UNLOCK_TIME_2},  {"call", CMD_ELEVATOR_CALL},
        {"function", CMD_PORT_FUNCTION},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SettingSpec* byName = findSetting(row.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->code, row.code);
        EXPECT_EQ(settingForCode(row.code), byName);
        EXPECT_EQ(&kSettings[settingIndex(*byName)], byName);
        std::string upper = row.name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(findSetting(upper), byName);
    }
    // The port function comes last: a profile sets it before any extension floor.
    EXPECT_STREQ(kSettings.back().name, "function");
    for (const char* unknown : {"", "dock", "dockingx", "unlock", "unlock3"})
        EXPECT_EQ(findSetting(unknown), nullptr) << unknown;
    for (const std::uint8_t code : {0, 1, 2, 3, 11, 12, 13, 14, 0xFF})
        EXPECT_EQ(settingForCode(code), nullptr) << int(code);
}

// A query is never read as a set and no two options share a byte, whatever the setting.
TEST(UnitSettings, TheQueryValueIsNoSettableValueAndOptionsDoNotShareAByte) {
    std::set<std::uint8_t> codes;
    for (const SettingSpec& spec : kSettings) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(codes.insert(spec.code).second) << "code used twice";
        EXPECT_FALSE(isSettableParam(spec, spec.queryParam));
        std::set<std::string> values;
        for (int param = 0; param < 256; ++param) {
            const auto text = settingValueText(spec, static_cast<std::uint8_t>(param));
            if (text && !spec.isSeconds()) {
                EXPECT_TRUE(values.insert(*text).second) << *text << " twice";
            }
        }
        EXPECT_EQ(values.size(), spec.optionCount);
    }
}

struct ParamCase {
    const char* setting;
    std::uint8_t param;
    int option;         // optionOfParam; 0 for none
    const char* value;  // settingValueText; nullptr for none
    bool settable;
};

TEST(UnitSettings, ReadsEachByteAtTheEdgesOfItsSetting) {
    const ParamCase cases[] = {
        // Docking counts its options from 0; its query value is one past the last.
        {"docking", 0, 1, "disabled", true},
        {"docking", 3, 4, "digital-dry-contact", true},
        {"docking", 4, 0, nullptr, false},
        {"docking", 0xFF, 0, nullptr, false},
        // The system type counts from 1: 0 is no option.
        {"system", 0, 0, nullptr, false},
        {"system", 1, 1, "analog", true},
        {"system", 2, 2, "digital", true},
        {"system", 3, 0, nullptr, false},
        {"card", 2, 2, "auto", true},
        {"call", 0, 1, "none", true},
        {"call", 2, 3, "up-down", true},
        {"call", 3, 0, nullptr, false},
        {"function", 1, 1, "set-floor", true},
        {"function", 4, 4, "ext-setting", true},
        {"function", 5, 0, nullptr, false},
        // Times: (byte - 1) * 5 seconds; settable from the setting's least time to 1200 s.
        {"unlock1", 0, 0, nullptr, false},
        {"unlock1", 1, 0, "0", false},
        {"unlock1", 3, 0, "10", false},
        {"unlock1", 4, 0, "15", true},
        {"unlock1", 0xF1, 0, "1200", true},
        {"unlock1", 0xF2, 0, "1205", false},
        {"unlock2", 6, 0, "25", false},
        {"unlock2", 7, 0, "30", true},
        {"unlock2", 0xFF, 0, "1270", false},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << int(c.param));
        const SettingSpec& spec = setting(c.setting);
        EXPECT_EQ(optionOfParam(spec, c.param), c.option);
        const std::optional<std::string> value = settingValueText(spec, c.param);
        EXPECT_EQ(value, c.value ? std::optional<std::string>(c.value) : std::nullopt);
        EXPECT_EQ(isSettableParam(spec, c.param), c.settable);
    }
}

TEST(UnitSettings, ATimeTravelsAsSecondsOverFivePlusOne) {
    const struct {
        long seconds;
        std::uint8_t param;
    } rows[] = {{0, 1}, {15, 4}, {30, 7}, {35, 8}, {1200, 0xF1}, {1270, 0xFF}};
    for (const auto& row : rows) {
        EXPECT_EQ(secondsParam(row.seconds), row.param) << row.seconds;
        EXPECT_EQ(secondsOfParam(row.param), row.seconds) << row.seconds;
    }
    // Between two steps a time goes down to the step below.
    EXPECT_EQ(secondsParam(19), 4);
}

TEST(UnitSettings, NamesMatchRegardlessOfCaseOnly) {
    EXPECT_TRUE(sameName("Up-Down", "up-down"));
    EXPECT_TRUE(sameName("", ""));
    EXPECT_FALSE(sameName("up-down", "up-down "));
    EXPECT_FALSE(sameName("auto", "aut0"));
}

}  // namespace
}  // namespace liftdesk
