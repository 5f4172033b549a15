// The session's reading of an answer: decoded in the mode of its moment, paired with a request in
// flight, and the extension mode followed as the unit's port function says.

#include <gtest/gtest.h>

#include <vector>

#include "session/link_answer.h"

namespace liftdesk {
namespace {

FrameBytes answer(std::uint8_t code, std::uint8_t param, std::uint8_t flags = 0x8F, std::uint8_t value = 0xFF) {
    return ResponseFrame::create(code, param, flags, 0xFF, 0xFF, value).bytes;
}

TEST(AnswerReader, FollowsThePortFunctionIntoAndOutOfExtensionMode) {
    struct Case {
        const char* name;
        bool before;
        FrameBytes frame;
        bool after;
    };
    const std::vector<Case> cases = {
        {"AckOfExtensionIds", false, answer(CMD_PORT_FUNCTION, 4), true},
        {"AckOfAnotherFunction", true, answer(CMD_PORT_FUNCTION, 1), false},
        {"ReadExtensionIds", false, answer(CMD_PORT_FUNCTION, 5, 0x8F, 4), true},
        {"ReadAnotherFunction", true, answer(CMD_PORT_FUNCTION, 5, 0x8F, 2), false},
        {"ReadAValueOutsideTheListKeepsIt", true, answer(CMD_PORT_FUNCTION, 5, 0x8F, 9), true},
        {"AnotherSettingKeepsIt", true, answer(CMD_CARD_PERMISSION, 1), true},
        {"AFloorKeepsIt", true, answer(CMD_FLOOR_SET, 3), true},
    };
    for (const Case& c : cases) {
        ExtensionMode mode{c.before};
        AnswerReader reader(mode);
        const std::optional<LinkAnswer> read = reader.read(c.frame);
        ASSERT_TRUE(read) << c.name;
        EXPECT_TRUE(read->requested) << c.name;
        EXPECT_EQ(read->request, c.frame[1]) << c.name;
        EXPECT_EQ(read->extensionBefore, c.before) << c.name;
        EXPECT_EQ(read->extensionAfter, c.after) << c.name;
        EXPECT_EQ(mode.load(), c.after) << c.name;
    }
}

// With a record of requests, an answer nobody asked for leaves as not requested and switches no
// mode; the one asked for is paired with its request.
TEST(AnswerReader, TellsAnAnswerNobodyAskedFor) {
    ExtensionMode mode{false};
    RequestsInFlight asked;
    AnswerReader reader(mode, &asked);
    const FrameBytes modeSwitch = answer(CMD_PORT_FUNCTION, 4);
    std::optional<LinkAnswer> read = reader.read(modeSwitch);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->requested);
    EXPECT_EQ(read->frame, modeSwitch);
    EXPECT_FALSE(mode.load());

    asked.sent(CMD_PORT_FUNCTION);
    read = reader.read(modeSwitch);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->requested);
    EXPECT_EQ(read->request, CMD_PORT_FUNCTION);
    EXPECT_TRUE(mode.load());

    FrameBytes bad = modeSwitch;
    bad[7] ^= 0xFF;
    EXPECT_FALSE(reader.read(bad));
}

}  // namespace
}  // namespace liftdesk
