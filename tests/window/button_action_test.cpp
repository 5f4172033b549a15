// Which request each button sends, after which checks: the window's action table without a window.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/scripted_inputs.h"
#include "window/port_rows.h"
#include "protocol/request_encoder.h"
#include "window/button_action.h"
#include "window/setting_rows.h"
#include "i18n/text_lookup.h"

namespace liftdesk::test {
namespace {

using FakeInputs = ScriptedInputs;  // no list has an entry selected unless said

using Kind = ButtonAction::Kind;
using C = ControlId;

// The code and parameter (before the port-byte rule) the planned operation's request carries.
void expectRequest(const ButtonAction& a, int code, int param) {
    // EXPECT_EQ records a failure and goes on, so a wrong kind still shows the code and parameter
    // as well. Both come from the encoder's requestWords, so these tests also depend on how the
    // encoder words an operation.
    EXPECT_EQ(a.kind, Kind::Request);
    EXPECT_EQ(requestWords(a.operation).code, code);
    EXPECT_EQ(requestWords(a.operation).param, param);
}

// A refusal is compared by its text key, not by its wording, so these tests need no language file.
// The expected capacity goes with the key: 999 for the extension ID, 99 for the unlock times,
// kLongText for an empty option list.
void expectRefusal(const ButtonAction& a, const char* key, int capacity) {
    EXPECT_EQ(a.kind, Kind::Refuse);
    EXPECT_EQ(a.noticeKey, key);
    EXPECT_EQ(a.noticeCapacity, capacity);
}

// No ID text is set in the inputs, and still each request goes out: without the extension mode the
// ID box does not matter, and the parameter is the port number itself, so port 5 sends 5.
TEST(PortButtons, SendThePortInNormalMode) {
    FakeInputs in;
    for (int port = 1; port <= kPortCount; ++port) {
        SCOPED_TRACE(port);
        expectRequest(planButtonAction(portRow(port).query, false, in), 2, port);
        expectRequest(planButtonAction(portRow(port).set, false, in), 1, port);
        expectRequest(planButtonAction(portRow(port).del, false, in), 3, port);
    }
}

// One ID text typed beside one port. Address 0 is valid (port 1 with ID 1), so a refusal needs a
// negative marker.
struct ExtensionCase {
    int port;
    const char* idText;
    int address;  // -1: refused
};

TEST(PortButtons, SendTheCompositeAddressInExtensionModeOrRefuseTheId) {
    // The address is (ID - 1) * 16 + (port - 1), with both running from 1 to 16: port 5 with ID 2
    // gives 16 + 4 = 0x14, and port 16 with ID 16 gives 0xFF. Leading blanks and trailing letters
    // are passed over, and 012 is decimal twelve, not octal, which gives 11 * 16 + 8 = 0xB8. A
    // text that yields no number from 1 to 16 is refused.
    const ExtensionCase cases[] = {
        {5, "2", 0x14}, {1, "1", 0x00}, {16, "16", 0xFF}, {3, " 7", 0x62}, {4, "3x", 0x23}, {9, "012", 0xB8},
        {16, "17", -1}, {1, "0", -1},   {2, "", -1},      {2, "-1", -1},  {2, "x", -1},    {2, "999999999999", -1},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(std::string("port ") + std::to_string(c.port) + " id '" + c.idText + "'");
        // Each case gets fresh inputs, so an ID text left by one case cannot satisfy the next.
        FakeInputs in;
        in.texts[portRow(c.port).idBox] = c.idText;
        // Each extension code is the normal mode's code plus 10: query 2 becomes 12, set 1 becomes
        // 11 and delete 3 becomes 13. The ID is checked for all three, so even a query is refused
        // when the ID is bad.
        const std::pair<ControlId, int> buttons[] = {
            {portRow(c.port).query, 12}, {portRow(c.port).set, 11}, {portRow(c.port).del, 13}};
        for (const auto& [button, code] : buttons) {
            const ButtonAction a = planButtonAction(button, true, in);
            if (c.address < 0)
                expectRefusal(a, "IDD_MESSAGE26", 999);
            else
                expectRequest(a, code, c.address);
        }
    }
}

// The limit counts characters, leading zeros included, and not the size of the number, so two
// texts that both mean 1 end differently.
TEST(PortButtons, ReadAtMostNineCharactersOfTheIdBox) {
    FakeInputs in;
    in.texts[portRow(1).idBox] = "000000001";  // nine characters: ID 1
    expectRequest(planButtonAction(portRow(1).query, true, in), 12, 0x00);
    in.texts[portRow(1).idBox] = "0000000001";  // the tenth character is not read: ID 0
    expectRefusal(planButtonAction(portRow(1).query, true, in), "IDD_MESSAGE26", 999);
}

TEST(SettingButtons, QueriesSendTheirQueryValue) {
    FakeInputs in;
    struct QueryCase {
        ControlId button;
        int code, param;
    };
    // A query shares its code with the matching set button, and only the parameter tells them
    // apart. Each query value therefore lies outside what the set sends: docking sets 0 to 3 and
    // queries with 4, the port function sets 1 to 4 and queries with 5, and the unlock times set
    // at most 241 and query with 255.
    const QueryCase cases[] = {{C::DockingModeQueryButton, 8, 4},    {C::SystemTypeQueryButton, 7, 3},
                               {C::CardPermissionQueryButton, 4, 3}, {C::UnlockTime1QueryButton, 5, 255},
                               {C::UnlockTime2QueryButton, 6, 255},  {C::ElevatorCallQueryButton, 9, 3},
                               {C::PortFunctionQueryButton, 10, 5}};
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.button));
        expectRequest(planButtonAction(c.button, false, in), c.code, c.param);
        // The extension mode concerns the port buttons; a setting query is the same request with
        // the flag on.
        expectRequest(planButtonAction(c.button, true, in), c.code, c.param);
    }
}

struct SelectionCase {
    ControlId button, list;
    int selection;
    int param;  // -1: nothing sent
};

TEST(SettingButtons, SetsSendTheSelectionOrNothing) {
    // Docking mode and elevator call send the list index as it is, while system type and port
    // function send index + 1, so port function entry 3 sends 4. An index of -1 or one past the
    // last entry sends nothing. The card permission is the exception: entry 0 sends 1, and
    // anything else, even -1 or 5, sends 2.
    const SelectionCase cases[] = {
        {C::DockingModeSetButton, C::DockingModeList, 0, 0},
        {C::DockingModeSetButton, C::DockingModeList, 3, 3},
        {C::DockingModeSetButton, C::DockingModeList, -1, -1},
        {C::DockingModeSetButton, C::DockingModeList, 4, -1},
        {C::SystemTypeSetButton, C::SystemTypeList, 0, 1},
        {C::SystemTypeSetButton, C::SystemTypeList, 1, 2},
        {C::SystemTypeSetButton, C::SystemTypeList, -1, -1},
        {C::SystemTypeSetButton, C::SystemTypeList, 2, -1},
        {C::CardPermissionSetButton, C::CardPermissionList, 0, 1},
        {C::CardPermissionSetButton, C::CardPermissionList, 1, 2},
        {C::CardPermissionSetButton, C::CardPermissionList, -1, 2},
        {C::CardPermissionSetButton, C::CardPermissionList, 5, 2},
        {C::ElevatorCallSetButton, C::ElevatorCallList, 0, 0},
        {C::ElevatorCallSetButton, C::ElevatorCallList, 2, 2},
        {C::ElevatorCallSetButton, C::ElevatorCallList, -1, -1},
        {C::ElevatorCallSetButton, C::ElevatorCallList, 3, -1},
        {C::PortFunctionSetButton, C::PortFunctionList, 0, 1},
        {C::PortFunctionSetButton, C::PortFunctionList, 3, 4},
        {C::PortFunctionSetButton, C::PortFunctionList, -1, -1},
        {C::PortFunctionSetButton, C::PortFunctionList, 4, -1},
    };
    // Looked up with at(), which throws for a missing button, so a new set button among the cases
    // needs its code here too.
    const std::map<ControlId, int> codes{{C::DockingModeSetButton, 8}, {C::SystemTypeSetButton, 7},
                                         {C::CardPermissionSetButton, 4}, {C::ElevatorCallSetButton, 9},
                                         {C::PortFunctionSetButton, 10}};
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.button) + " selection " + std::to_string(c.selection));
        FakeInputs in;
        in.selections[c.list] = c.selection;
        const ButtonAction a = planButtonAction(c.button, false, in);
        if (c.param < 0)
            EXPECT_EQ(a.kind, Kind::None);
        else
            expectRequest(a, codes.at(c.button), c.param);
    }
}

// A list without entries (no language file) shows nothing: its Set sends nothing and says why,
// the card permission (which otherwise sends its last option without a selection) included.
TEST(SettingButtons, AnEmptyOptionListSendsNothingAndSaysWhy) {
    for (ControlId list : {C::DockingModeList, C::SystemTypeList, C::CardPermissionList, C::ElevatorCallList,
                           C::PortFunctionList}) {
        SCOPED_TRACE(testing::PrintToString(list));
        FakeInputs in;
        // The count tells this case apart from a list that has entries but no selection. With
        // entries, a selection of -1 gives Kind::None, or parameter 2 for the card permission;
        // with a count of 0 it must give a refusal.
        in.counts[list] = 0;
        in.selections[list] = -1;
        // If no setting row owns the list, this stays None, which plans Kind::None, and the
        // refusal check below fails instead of passing unnoticed.
        ControlId button = C::None;
        for (const SettingRow& row : kSettingRows)
            if (row.valueList == list) button = row.setButton;
        expectRefusal(planButtonAction(button, false, in), "IDD_NO_OPTIONS", kLongText);
    }
}

struct SecondsCase {
    ControlId button, list;
    const char* text;
    int param;  // -1: refused
};

TEST(SettingButtons, UnlockTimesAreCheckedInSeconds) {
    // The parameter is seconds / 5 + 1 in whole numbers: 15 gives 4, 17 also gives 4, 60 gives 13
    // and 1200 gives 241. Both times end at 1200, but the first starts at 15 and the second at 30,
    // so 15 is refused for the second. Trailing letters are dropped before the range check: 20s
    // passes as 20, while 12ab is refused because 12 is too short.
    const SecondsCase cases[] = {
        {C::UnlockTime1SetButton, C::UnlockTime1List, "15", 4},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "14", -1},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "1200", 241},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "1201", -1},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "12ab", -1},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "17", 4},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "60", 13},
        {C::UnlockTime1SetButton, C::UnlockTime1List, " 20s", 5},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "", -1},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "-30", -1},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "99999999999", -1},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "15", -1},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "29", -1},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "30", 7},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "1200", 241},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "1201", -1},
    };
    for (const SecondsCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.button) + " '" + c.text + "'");
        FakeInputs in;
        // The time is taken from the list's text, unlike the other settings, which go by the
        // selected index; the selection stays unset here.
        in.texts[c.list] = c.text;
        const ButtonAction a = planButtonAction(c.button, false, in);
        if (c.param < 0)
            expectRefusal(a, c.button == C::UnlockTime1SetButton ? "IDD_MESSAGE3" : "IDD_MESSAGE4", 99);
        else
            expectRequest(a, c.button == C::UnlockTime1SetButton ? 5 : 6, c.param);
    }
}

// Deleting everything is never planned as a request straight away: the table answers with a
// question in either mode.
TEST(OtherButtons, DeleteAllAsksClearClearsAndTheRestDoNothing) {
    FakeInputs in;
    EXPECT_EQ(planButtonAction(C::DeleteAllButton, false, in).kind, Kind::AskDeleteAll);
    EXPECT_EQ(planButtonAction(C::DeleteAllButton, true, in).kind, Kind::AskDeleteAll);
    EXPECT_EQ(planButtonAction(C::ClearPortBoxesButton, false, in).kind, Kind::ClearPortBoxes);
    // Query All and Set All are among these: the table plans no request for them, so a caller
    // cannot rely on it to carry them out.
    for (ControlId id : {C::QueryAllButton, C::SetAllButton, C::DockingModeList, C::CardPermissionList,
                         C::UnlockTime1List, C::ElevatorCallList, C::PortFunctionList, C::UnlockTime2ResultBox,
                         C::None, C::Unnumbered})
        EXPECT_EQ(planButtonAction(id, false, in).kind, Kind::None) << id;
}

TEST(LeadingDecimal, ReadsLikeTheCLibrary) {
    // A number too large for int stops at the int limit instead of wrapping round to a value that
    // might be allowed. The lowest int is written as a subtraction because 2147483648 itself does
    // not fit an int.
    const std::pair<const char*, int> cases[] = {{"12", 12},       {"12ab", 12}, {"  7", 7},  {"+5", 5},
                                                 {"-5", -5},       {"", 0},      {"ab", 0},   {"0012", 12},
                                                 {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(leadingDecimal(text), value) << text;
}

}  // namespace
}  // namespace liftdesk::test

namespace liftdesk::test {
namespace {

// A box is read through nine characters: its integer is the leading one of those, its floor those
// when they are one.
TEST(BoxReading, ReadsTheFirstNineCharacters) {
    // Blanks use up the nine characters too: two blanks before ten digits leave seven digits,
    // 1234567. Eight blanks and a 7 still read as 7, but after nine blanks the digit is cut off
    // and the result is 0.
    const std::pair<const char*, int> integers[] = {{"1234567890", 123456789}, {"  1234567890", 1234567},
                                                    {"19200", 19200},           {"-12", -12},
                                                    {"        7", 7},           {"         7", 0}};
    for (const auto& [text, value] : integers) EXPECT_EQ(boxInteger(text), value) << text;
    // A floor stays text, so its leading zeros survive. Six digits are one too many, and a longer
    // text is not shortened into a valid floor: nine characters of the twelve are still over five.
    EXPECT_EQ(floorOfBox("00123"), "00123");
    EXPECT_EQ(floorOfBox("123456"), std::nullopt);
    EXPECT_EQ(floorOfBox("123456789012"), std::nullopt);
    EXPECT_EQ(floorOfBox(""), std::nullopt);
}

}  // namespace
}  // namespace liftdesk::test
