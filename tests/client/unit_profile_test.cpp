// Profiles: the exact text a dump writes, reading it back, and every way a profile is refused.

#include <gtest/gtest.h>

#include "client/unit_profile.h"

#include "cli/profile_failure_text.h"

namespace liftdesk {
namespace {

// Checks a unit profile in both directions: toIni().serialize() turns one into text, and
// IniDocument::parse followed by fromIni turns text back into either a UnitProfile or a
// ProfileRefusal. The filled-in profile built here feeds the exact-text and round-trip tests,
// while the other tests start from handwritten text. The refusal tests run tables of bad input and
// compare both the problem code and the wording that profileFailureText gives it.
UnitProfile sampleProfile() {
    UnitProfile p;
    // Matched to kSettings by position, from docking to function. The loop below is bounded by
    // kSettings.size() alone, so a setting added there needs a value here at the same place.
    const char* values[] = {"analog-protocol", "digital", "auto", "15", "1200", "up-down", "ext-setting"};
    for (std::size_t i = 0; i < kSettings.size(); ++i) p.settings[i] = values[i];
    // An empty string is a value, unlike an unset floor: it is written as "port2=" instead of
    // being left out.
    for (int port = 1; port <= kPortCount; ++port) p.floors[static_cast<std::size_t>(port - 1)] = "";
    p.floors[0] = "123";
    // Index is port minus one, so this is port 16. The leading zeros must survive, which shows
    // that floors are kept as text and not as numbers.
    p.floors[15] = "00007";
    p.hasExtensions = true;
    // Added out of order on purpose: the dump must still sort by id and then port.
    p.extensions[{16, 1}] = "9";
    p.extensions[{2, 5}] = "12345";
    p.extensions[{2, 16}] = "0";
    return p;
}

TEST(UnitProfile, WritesKeysInAFixedOrder) {
    const std::string text = sampleProfile().toIni().serialize();
    std::string expected =
        "; Liftdesk unit profile: liftctl dump writes it, liftctl apply writes it into a unit.\n"
        "[settings]\ndocking=analog-protocol\nsystem=digital\ncard=auto\nunlock1=15\nunlock2=1200\ncall=up-down\n"
        "function=ext-setting\n[floors]\nport1=123\n";
    for (int port = 2; port <= 15; ++port) expected += "port" + std::to_string(port) + "=\n";
    // The order is numeric: id2 before id16 and port5 before port16. Sorting the keys as text
    // would reverse both.
    expected += "port16=00007\n[extensions]\nid2.port5=12345\nid2.port16=0\nid16.port1=9\n";
    EXPECT_EQ(text, expected);
}

TEST(UnitProfile, ReadsBackWhatItWrote) {
    const UnitProfile original = sampleProfile();
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(original.toIni().serialize()));
    // The message is evaluated only when the assertion fails, so error() is not asked of a
    // successful result. Stopping here also keeps value() below from being used on a refusal.
    ASSERT_TRUE(checked) << profileFailureText(checked.error());
    const UnitProfile& read = checked.value();
    EXPECT_EQ(read.settings, original.settings);
    EXPECT_EQ(read.floors, original.floors);
    EXPECT_EQ(read.hasExtensions, original.hasExtensions);
    EXPECT_EQ(read.extensions, original.extensions);
    // Comparing the text again also catches a difference that the four field checks above would
    // miss.
    EXPECT_EQ(read.toIni().serialize(), original.toIni().serialize());
}

TEST(UnitProfile, StoresValuesAsTheUnitReadsThemBack) {
    // Names match in any letter case and blanks around "=" are dropped. Values are normalised:
    // docking 2 becomes its word, 17 seconds becomes 15, and UP-DOWN becomes lower case.
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(
        "[Settings]\nDocking = 2\nunlock1=17\ncall=UP-DOWN\n[FLOORS]\nPort3 = 42\n\n; a comment\n[extensions]\nid1.port2=\n"));
    ASSERT_TRUE(checked) << profileFailureText(checked.error());
    const UnitProfile& p = checked.value();
    EXPECT_EQ(p.settings[0], "analog-protocol");
    EXPECT_EQ(p.settings[3], "15");
    EXPECT_EQ(p.settings[5], "up-down");
    EXPECT_FALSE(p.settings[1].has_value());  // not in the profile: neither written nor checked
    EXPECT_EQ(p.floors[2], "42");
    EXPECT_FALSE(p.floors[0].has_value());
    // The flag records that the section was present, even though its only pair was empty and so
    // was not kept.
    EXPECT_TRUE(p.hasExtensions);
    EXPECT_TRUE(p.extensions.empty());  // an empty pair says what leaving it out says
    // The four are docking, unlock1, call and port3; the empty extension pair does not count.
    EXPECT_EQ(p.valueCount(), 4u);
}

TEST(UnitProfile, RefusesWhatItCannotApply) {
    using P = ProfileProblem;
    // Several rows sit just past a limit: 1201 seconds, port 17, six digits. 15 seconds is
    // accepted for unlock1 but is below the minimum of 30 for unlock2, so each has its own range.
    // port01 is refused although port1 is a valid key.
    const struct {
        const char* text;
        ProfileProblem problem;
        // Only a part of the message, looked up with find, so a row can give just the words that
        // matter to it.
        const char* error;
    } rows[] = {
        {"[unit]\nx=1\n", P::UnknownSection, "unknown section [unit]"},
        {"[settings]\nspeed=9600\n", P::UnknownSetting, "[settings] speed: unknown setting"},
        {"[settings]\ndocking=fast\n", P::NotAnOption, "[settings] docking: docking 'fast' is not an option"},
        {"[settings]\nunlock1=1201\n", P::SecondsNotAllowed, "[settings] unlock1: unlock1 '1201' is not allowed: unlock1 is 15 to 1200 seconds"},
        {"[settings]\nunlock2=15\n", P::SecondsNotAllowed, "unlock2 is 30 to 1200 seconds"},
        {"[floors]\nport17=1\n", P::UnknownFloorKey, "[floors] port17: unknown key: use port1 to port16"},
        {"[floors]\nport01=1\n", P::UnknownFloorKey, "[floors] port01: unknown key"},
        {"[floors]\nport0=1\n", P::UnknownFloorKey, "unknown key"},
        {"[floors]\nport3=123456\n", P::FloorNotAllowed, "[floors] port3: floor '123456' is not allowed: a floor is 1 to 5 digits"},
        {"[floors]\nport3=1a\n", P::FloorNotAllowed, "a floor is 1 to 5 digits"},
        {"[extensions]\nid0.port1=5\n", P::UnknownExtensionKey, "[extensions] id0.port1: unknown key: use idI.portP"},
        {"[extensions]\nid1port1=5\n", P::UnknownExtensionKey, "unknown key"},
        {"[extensions]\nid1.port17=5\n", P::UnknownExtensionKey, "unknown key"},
        {"[extensions]\nid1.port1=123456\n", P::ExtensionFloorNotAllowed, "[extensions] id1.port1: floor '123456' is not allowed"},
        {"[settings]\nfunction=set-floor\n[extensions]\nid1.port1=5\n", P::ExtensionsNeedExtSetting, "only with function=ext-setting"},
        {"docking=disabled\n[settings]\n", P::KeyBeforeSection, "line 1: 'docking=disabled' stands before any section"},
        {"; nothing\n", P::NoValues, "the profile holds no values"},
        {"", P::NoValues, "the profile holds no values"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(row.text));
        // Ends the whole test at the first profile wrongly accepted, since error() below needs a
        // refusal; the remaining rows are then not run.
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().problem, row.problem);
        const std::string text = profileFailureText(checked.error());
        EXPECT_NE(text.find(row.error), std::string::npos) << text;
    }
}

// A line the reader would skip, or a value given twice, makes the profile mean less or other than
// it says: each is refused with the line(s) it stands on.
TEST(UnitProfile, RefusesLinesThatCouldBeReadTwoWays) {
    using P = ProfileProblem;
    const struct {
        const char* text;
        ProfileProblem problem;
        const char* error;
    } rows[] = {
        {"[settings\nunlock1=300\n", P::UnclosedSection, "line 1: '[settings' has no closing ']'"},
        {"[floors]\nport1=5\nport2 5\n", P::NotKeyValue, "line 3: 'port2 5' is neither a [section] nor key=value"},
        {"[floors]\n=5\n", P::NotKeyValue, "line 2: '=5' is neither a [section] nor key=value"},
        {"[settings]\ncall=none\n\n; later\nCALL=up-down\n", P::RepeatedKey,
         "line 5: key 'CALL' appears a second time in [settings] (first on line 2)"},
        {"[floors]\nport1=1\n[settings]\ncard=auto\n[Floors]\nport2=2\n", P::RepeatedSection,
         "line 5: section [Floors] appears a second time (first on line 1)"},
        {"[extensions]\nid1.port1=1\n id1.PORT1 = 2\n", P::RepeatedKey, "line 3: key 'id1.PORT1' appears a second time"},
        // A nameless section is a name too: given twice, it is refused.
        {"; typed by hand\r\n[]\r\n[floors]\r\n[ ]\r\n", P::RepeatedSection,
         "line 4: section [] appears a second time (first on line 2)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(row.text));
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().problem, row.problem);
        const std::string text = profileFailureText(checked.error());
        EXPECT_NE(text.find(row.error), std::string::npos) << text;
    }
    // Comments (indented too), blank lines and a byte-order mark stay fine.
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(
        IniDocument::parse("\xEF\xBB\xBF; profile\n\n[floors]\nport1=1\n  ; note\n[extensions]\nid1.port1=1\n"));
    EXPECT_TRUE(checked) << profileFailureText(checked.error());
}

}  // namespace
}  // namespace liftdesk
