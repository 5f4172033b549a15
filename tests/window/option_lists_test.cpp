/*
 * Pins the option list table and checks how a language change carries over to the drop-down lists
 * and their result boxes. The table is compared with a hand-written copy, entry by entry and in
 * order. The other tests load a small language file with gaps into a catalog and ask what the
 * lists and boxes show next, given the entries shown before the change.
 */
#include "window/option_lists.h"

#include <gtest/gtest.h>

#include "files/file_locations.h"
#include "i18n/language_catalog.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using C = ControlId;

using Strings = std::vector<std::string>;

TEST(OptionLists, TableInVisitOrderWithKeysCountedFromOne) {
    struct Expected {
        ControlId listId;
        int entries;
        ControlId resultBox;
        const char* lastKey;
    };
    const Expected expected[] = {
        {C::DockingModeList, 4, C::DockingModeResultBox, "IDD1016_ITEM4"},
        {C::SystemTypeList, 2, C::SystemTypeResultBox, "IDD1014_ITEM2"},
        {C::CardPermissionList, 2, C::CardPermissionResultBox, "IDD1008_ITEM2"},
        {C::ElevatorCallList, 3, C::ElevatorCallResultBox, "IDD1019_ITEM3"},
        {C::PortFunctionList, 4, C::PortFunctionResultBox, "IDD1020_ITEM4"},
    };
    // Must stop the test on a mismatch, since the loop indexes expected by positions of
    // kOptionLists.
    ASSERT_EQ(kOptionLists.size(), std::size(expected));
    for (std::size_t i = 0; i < kOptionLists.size(); ++i) {
        const OptionListSpec& spec = kOptionLists[i];
        EXPECT_EQ(spec.listId, expected[i].listId);
        EXPECT_EQ(spec.entries, expected[i].entries);
        EXPECT_EQ(spec.resultBox, expected[i].resultBox);
        EXPECT_EQ(optionKey(spec, spec.entries), expected[i].lastKey);
        EXPECT_EQ(optionKey(spec, 1), "IDD" + std::to_string(keyNumber(spec.listId)) + "_ITEM1");
    }
}

// Declaration order matters here: dir_ comes before catalog_, whose initializer takes its paths
// from dir_. The language file is written before selectLanguage is called.
class RelocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The new language lacks docking option 2 and has an empty option 3.
        dir_.write("Language/English.ini",
                   "[Setting]\nLanguage=English\n[String]\nIDD1016_ITEM1=Function disabled\n"
                   "IDD1016_ITEM3=\nIDD1016_ITEM4=Digital dry contact\n");
        catalog_.selectLanguage("English");
    }
    // Relies on docking being first in the table, which the table test pins.
    const OptionListSpec& docking() const { return kOptionLists[0]; }

    test::ScratchDir dir_;
    LanguageCatalog catalog_{settingsPathIn(dir_.path()), languageDirIn(dir_.path())};
    const Strings previous_{"功能无效", "模拟协议对接", "模拟干接点", "数字干接点"};
};

TEST_F(RelocalizeTest, ResultBoxFollowsTheEntryItShowed) {
    struct Row {
        const char* name;
        std::string box;
        Strings entries;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"option 4", "数字干接点", previous_, "Digital dry contact"},
        {"option 1", "功能无效", previous_, "Function disabled"},
        {"option with missing key empties the box", "模拟协议对接", previous_, ""},
        {"option with empty value empties the box", "模拟干接点", previous_, ""},
        {"empty box keeps", "", previous_, std::nullopt},
        {"no match keeps (e.g. an unlock time)", "60", previous_, std::nullopt},
        {"prefix is no match", "数字", previous_, std::nullopt},
        {"entries a shrunken list no longer holds never match", "数字干接点", Strings{"功能无效"}, std::nullopt},
        {"first exact match wins", "dup", Strings{"x", "dup", "y", "dup"}, ""},
    };
    // An empty string clears the box, while nullopt leaves it as it is. The box text is matched
    // against the old entries and the position picks the new key: "数字干接点" is fourth, so
    // IDD1016_ITEM4 gives "Digital dry contact". "dup" stands second and fourth; taking the
    // second, which has no key, gives the empty text.
    for (const Row& row : rows)
        EXPECT_EQ(relocalizedResult(row.box, row.entries, docking(), catalog_), row.expected) << row.name;
}

TEST_F(RelocalizeTest, EntriesEndAtTheFirstMissingKey) {
    // Docking option 2 is missing: option 4 must not move up into its place.
    EXPECT_EQ(relocalizedEntries(docking(), catalog_), (Strings{"Function disabled"}));
    // Elevator call has no keys in this language file at all.
    EXPECT_TRUE(relocalizedEntries(kOptionLists[3], catalog_).empty());
}

}  // namespace
}  // namespace liftdesk
