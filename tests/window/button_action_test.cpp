// Which request each button sends, after which checks: the window's action table without a window.
#include <gtest/gtest.h>

#include <map>

#include "window/port_rows.h"
#include "protocol/request_encoder.h"
#include "window/button_action.h"

namespace liftdesk::test {
namespace {

class FakeInputs : public ActionInputs {
public:
    int selection(int listId) const override {
        auto it = selections.find(listId);
        return it == selections.end() ? -1 : it->second;
    }
    std::string text(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    std::map<int, int> selections;
    std::map<int, std::string> texts;
};

using Kind = ButtonAction::Kind;

// The code and parameter (before the port-byte rule) the planned operation's request carries.
void expectRequest(const ButtonAction& a, int code, int param) {
    EXPECT_EQ(a.kind, Kind::Request);
    EXPECT_EQ(requestWords(a.operation).code, code);
    EXPECT_EQ(requestWords(a.operation).param, param);
}

void expectRefusal(const ButtonAction& a, const char* key, int capacity) {
    EXPECT_EQ(a.kind, Kind::Refuse);
    EXPECT_EQ(a.noticeKey, key);
    EXPECT_EQ(a.noticeCapacity, capacity);
}

TEST(PortButtons, SendThePortInNormalMode) {
    FakeInputs in;
    for (int port = 1; port <= kPortCount; ++port) {
        SCOPED_TRACE(port);
        expectRequest(planButtonAction(portRow(port).query, false, in), 2, port);
        expectRequest(planButtonAction(portRow(port).set, false, in), 1, port);
        expectRequest(planButtonAction(portRow(port).del, false, in), 3, port);
    }
}

struct ExtensionCase {
    int port;
    const char* idText;
    int address;  // -1: refused
};

TEST(PortButtons, SendTheCompositeAddressInExtensionModeOrRefuseTheId) {
    const ExtensionCase cases[] = {
        {5, "2", 0x14}, {1, "1", 0x00}, {16, "16", 0xFF}, {3, " 7", 0x62}, {4, "3x", 0x23}, {9, "012", 0xB8},
        {16, "17", -1}, {1, "0", -1},   {2, "", -1},      {2, "-1", -1},  {2, "x", -1},    {2, "999999999999", -1},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(std::string("port ") + std::to_string(c.port) + " id '" + c.idText + "'");
        FakeInputs in;
        in.texts[portRow(c.port).idBox] = c.idText;
        const int buttons[][2] = {{portRow(c.port).query, 12}, {portRow(c.port).set, 11}, {portRow(c.port).del, 13}};
        for (const auto& [button, code] : buttons) {
            const ButtonAction a = planButtonAction(button, true, in);
            if (c.address < 0)
                expectRefusal(a, "IDD_MESSAGE26", 999);
            else
                expectRequest(a, code, c.address);
        }
    }
}

TEST(PortButtons, ReadAtMostNineCharactersOfTheIdBox) {
    FakeInputs in;
    in.texts[portRow(1).idBox] = "000000001";  // nine characters: ID 1
    expectRequest(planButtonAction(portRow(1).query, true, in), 12, 0x00);
    in.texts[portRow(1).idBox] = "0000000001";  // the tenth character is not read: ID 0
    expectRefusal(planButtonAction(portRow(1).query, true, in), "IDD_MESSAGE26", 999);
}

TEST(SettingButtons, QueriesSendTheirQueryValue) {
    FakeInputs in;
    const int cases[][3] = {{1087, 8, 4}, {1083, 7, 3}, {1072, 4, 3}, {1077, 5, 255},
                            {1080, 6, 255}, {1081, 9, 3}, {1125, 10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        expectRequest(planButtonAction(c[0], false, in), c[1], c[2]);
        expectRequest(planButtonAction(c[0], true, in), c[1], c[2]);
    }
}

struct SelectionCase {
    int button, list, selection;
    int param;  // -1: nothing sent
};

TEST(SettingButtons, SetsSendTheSelectionOrNothing) {
    const SelectionCase cases[] = {
        {1086, 1016, 0, 0},  {1086, 1016, 3, 3}, {1086, 1016, -1, -1}, {1086, 1016, 4, -1},
        {1082, 1014, 0, 1},  {1082, 1014, 1, 2}, {1082, 1014, -1, -1}, {1082, 1014, 2, -1},
        {1073, 1008, 0, 1},  {1073, 1008, 1, 2}, {1073, 1008, -1, 2},  {1073, 1008, 5, 2},
        {1075, 1019, 0, 0},  {1075, 1019, 2, 2}, {1075, 1019, -1, -1}, {1075, 1019, 3, -1},
        {1122, 1020, 0, 1},  {1122, 1020, 3, 4}, {1122, 1020, -1, -1}, {1122, 1020, 4, -1},
    };
    const std::map<int, int> codes{{1086, 8}, {1082, 7}, {1073, 4}, {1075, 9}, {1122, 10}};
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " selection " + std::to_string(c.selection));
        FakeInputs in;
        in.selections[c.list] = c.selection;
        const ButtonAction a = planButtonAction(c.button, false, in);
        if (c.param < 0)
            EXPECT_EQ(a.kind, Kind::None);
        else
            expectRequest(a, codes.at(c.button), c.param);
    }
}

struct SecondsCase {
    int button, list;
    const char* text;
    int param;  // -1: refused
};

TEST(SettingButtons, UnlockTimesAreCheckedInSeconds) {
    const SecondsCase cases[] = {
        {1076, 1015, "15", 4},     {1076, 1015, "14", -1},  {1076, 1015, "1200", 241}, {1076, 1015, "1201", -1},
        {1076, 1015, "12ab", -1},  {1076, 1015, "17", 4},   {1076, 1015, "60", 13},    {1076, 1015, " 20s", 5},
        {1076, 1015, "", -1},      {1076, 1015, "-30", -1}, {1076, 1015, "99999999999", -1},
        {1079, 1011, "15", -1},    {1079, 1011, "29", -1},  {1079, 1011, "30", 7},     {1079, 1011, "1200", 241},
        {1079, 1011, "1201", -1},
    };
    for (const SecondsCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " '" + c.text + "'");
        FakeInputs in;
        in.texts[c.list] = c.text;
        const ButtonAction a = planButtonAction(c.button, false, in);
        if (c.param < 0)
            expectRefusal(a, c.button == 1076 ? "IDD_MESSAGE3" : "IDD_MESSAGE4", 99);
        else
            expectRequest(a, c.button == 1076 ? 5 : 6, c.param);
    }
}

TEST(OtherButtons, DeleteAllAsksClearClearsAndTheRestDoNothing) {
    FakeInputs in;
    EXPECT_EQ(planButtonAction(1123, false, in).kind, Kind::AskDeleteAll);
    EXPECT_EQ(planButtonAction(1123, true, in).kind, Kind::AskDeleteAll);
    EXPECT_EQ(planButtonAction(1026, false, in).kind, Kind::ClearPortBoxes);
    for (int id : {1025, 1121, 1016, 1008, 1015, 1019, 1020, 1071, 0, -1})
        EXPECT_EQ(planButtonAction(id, false, in).kind, Kind::None) << id;
}

TEST(LeadingDecimal, ReadsLikeTheCLibrary) {
    const std::pair<const char*, int> cases[] = {{"12", 12},       {"12ab", 12}, {"  7", 7},  {"+5", 5},
                                                 {"-5", -5},       {"", 0},      {"ab", 0},   {"0012", 12},
                                                 {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(leadingDecimal(text), value) << text;
}

}  // namespace
}  // namespace liftdesk::test
