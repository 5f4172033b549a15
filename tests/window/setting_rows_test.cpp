// The window's half of each setting agrees with the unit's settings table and with the language
// files we ship.

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "tests/support/scripted_inputs.h"
#include "window/button_action.h"
#include "window/option_lists.h"
#include "window/setting_rows.h"

namespace liftdesk {
namespace {

TEST(SettingRows, EverySettingHasExactlyOneWindowRow) {
    for (const SettingSpec& spec : kSettings) {
        SCOPED_TRACE(spec.name);
        int rows = 0;
        for (const SettingRow& row : kSettingRows) rows += row.code == spec.code;
        EXPECT_EQ(rows, 1);
        const SettingRow& row = settingRow(spec);
        EXPECT_EQ(row.code, spec.code);
        // Options show through a key family; a time shows as seconds and has a refusal notice.
        EXPECT_EQ(row.keyFamily == nullptr, spec.isSeconds());
        EXPECT_EQ(row.refusalKey != nullptr, spec.isSeconds());
    }
}

TEST(SettingRows, ControlsAreNotShared) {
    std::set<ControlId> seen;
    for (const SettingRow& row : kSettingRows)
        for (ControlId id : {row.resultBox, row.queryButton, row.valueList, row.setButton})
            EXPECT_TRUE(seen.insert(id).second) << id;
}

// The buttons of a row ask about that row's setting; its list is the option list re-localised.
TEST(SettingRows, ButtonsAndListsActOnTheirSetting) {
    const test::ScriptedInputs inputs = test::startUpInputs();
    std::size_t optionLists = 0;
    for (const SettingSpec& spec : kSettings) {
        SCOPED_TRACE(spec.name);
        const SettingRow& row = settingRow(spec);
        const ButtonAction query = planButtonAction(row.queryButton, false, inputs);
        ASSERT_EQ(query.kind, ButtonAction::Kind::Request);
        EXPECT_EQ(query.operation.kind, UnitOperation::Kind::GetSetting);
        EXPECT_EQ(query.operation.setting, &spec);
        const ButtonAction set = planButtonAction(row.setButton, false, inputs);
        ASSERT_EQ(set.kind, ButtonAction::Kind::Request);
        EXPECT_EQ(set.operation.kind, UnitOperation::Kind::SetSetting);
        EXPECT_EQ(set.operation.setting, &spec);
        EXPECT_TRUE(isSettableParam(spec, set.operation.param));
        if (spec.isSeconds()) continue;
        ASSERT_LT(optionLists, kOptionLists.size());
        const OptionListSpec& list = kOptionLists[optionLists++];
        EXPECT_EQ(list.listId, row.valueList);
        EXPECT_EQ(list.resultBox, row.resultBox);
        EXPECT_EQ(list.entries, static_cast<int>(spec.optionCount));
        EXPECT_EQ(optionKey(list, 1), optionItemKey(row, 1));
    }
    EXPECT_EQ(optionLists, kOptionLists.size());
}

// Each shipped language file defines exactly as many entries of a family as the setting has options.
TEST(SettingRows, OptionCountsMatchTheShippedLanguageFamilies) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LIFTDESK_RES_DIR "/Language")) {
        if (entry.path().extension() != ".ini") continue;
        ++files;
        const IniDocument doc = IniDocument::load(entry.path().string());
        for (const SettingSpec& spec : kSettings) {
            if (spec.isSeconds()) continue;
            const SettingRow& row = settingRow(spec);
            SCOPED_TRACE(entry.path().filename().string() + " " + spec.name);
            const int count = static_cast<int>(spec.optionCount);
            for (int k = 1; k <= count; ++k) EXPECT_TRUE(doc.has("String", optionItemKey(row, k))) << k;
            EXPECT_FALSE(doc.has("String", optionItemKey(row, count + 1)));
        }
    }
    EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace liftdesk
