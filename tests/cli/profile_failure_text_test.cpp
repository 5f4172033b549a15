// liftctl's whole sentence for each way a profile is refused: the facts of the refusal, worded.

#include "cli/profile_failure_text.h"

#include <gtest/gtest.h>

#include "client/unit_profile.h"

namespace liftdesk {
namespace {

// Each row is pushed through the real path from text to sentence: parsed as INI, checked by
// UnitProfile::fromIni, and the refusal worded. Faults of layout begin with their line; faults of
// a key or value begin with [section] key instead.
TEST(ProfileFailureText, WordsEveryRefusalWithItsFacts) {
    const struct {
        const char* profile;
        const char* text;
    } rows[] = {
        {"[settings\nunlock1=300\n", "line 1: '[settings' has no closing ']'"},
        {"[floors]\nport1=1\n[settings]\ncard=auto\n[Floors]\nport2=2\n",
         "line 5: section [Floors] appears a second time (first on line 1): a profile lists each section once"},
        {"[floors]\nport1=5\nport2 5\n", "line 3: 'port2 5' is neither a [section] nor key=value"},
        {"docking=disabled\n[settings]\n",
         "line 1: 'docking=disabled' stands before any section: a profile has [settings], [floors] and [extensions]"},
        {"[settings]\ncall=none\n\n; later\nCALL=up-down\n",
         "line 5: key 'CALL' appears a second time in [settings] (first on line 2): a profile gives each value once"},
        {"[unit]\nx=1\n", "unknown section [unit]: a profile has [settings], [floors] and [extensions]"},
        {"[settings]\nspeed=9600\n",
         "[settings] speed: unknown setting: use docking, system, card, unlock1, unlock2, call or function"},
        {"[settings]\nunlock1=1201\n", "[settings] unlock1: unlock1 '1201' is not allowed: unlock1 is 15 to 1200 seconds"},
        {"[settings]\nUnlock2=15\n", "[settings] Unlock2: unlock2 '15' is not allowed: unlock2 is 30 to 1200 seconds"},
        {"[settings]\ndocking=fast\n",
         "[settings] docking: docking 'fast' is not an option: use disabled, analog-protocol, analog-dry-contact or "
         "digital-dry-contact (or their numbers 1 to 4)"},
        {"[settings]\ncard=x\n", "[settings] card: card 'x' is not an option: use manual or auto (or their numbers 1 to 2)"},
        {"[floors]\nport17=1\n", "[floors] port17: unknown key: use port1 to port16"},
        {"[floors]\nport3=123456\n",
         "[floors] port3: floor '123456' is not allowed: a floor is 1 to 5 digits (0 to 9) (empty: no floor)"},
        {"[extensions]\nid0.port1=5\n", "[extensions] id0.port1: unknown key: use idI.portP with I and P from 1 to 16"},
        {"[extensions]\nid1.port1=1a\n", "[extensions] id1.port1: floor '1a' is not allowed: a floor is 1 to 5 digits (0 to 9)"},
        {"[settings]\nfunction=set-floor\n[extensions]\nid1.port1=5\n",
         "[extensions] holds floors, which the unit keeps only with function=ext-setting, but the profile sets "
         "function=set-floor"},
        {"", "the profile holds no values"},
    };
    // The trace names the profile of a failing row. The ASSERT leaves the whole test, so rows
    // after a profile that is wrongly accepted are not run.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.profile);
        const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(row.profile));
        ASSERT_FALSE(checked);
        // The whole sentence is compared, so any change of wording has to be made in the table
        // too.
        EXPECT_EQ(profileFailureText(checked.error()), row.text);
    }
}

}  // namespace
}  // namespace liftdesk
