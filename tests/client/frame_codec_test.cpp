// Encoding commands into requests and explaining frames. Expected bytes come from the worked
// examples and from an independent checksum calculation, not from the code under test.

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "client/frame_meaning.h"
#include "protocol/request_encoder.h"
#include "tests/support/hex.h"

namespace liftdesk {
namespace {

// Checks the frame encoder, the decoder and the matching of answers to requests against eight-byte
// frames written as hex text. One table of commands and frames serves both directions: the words
// go through the real command line parser and the encoder to give the frame, and the frame is
// decoded back to the same operation. The remaining tests feed answers and damaged frames to the
// decoder and compare its explanation, or pass the decoded operation to answersRequest.
FrameBytes frameOf(const std::string& hex) { return test::hexFrame(hex); }

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
// parse error is therefore reported and the test goes on with whatever operation the line holds.
UnitOperation operationOf(const std::vector<std::string>& words) {
    const CommandLine line = parseCommandLine(words, "/dev/null");
    EXPECT_EQ(line.outcome, CommandLine::Outcome::Run) << line.error;
    return line.command.op;
}

// The frame is compared as text with frameToHex's output, so it must keep that form: upper-case
// hex pairs with single spaces.
struct Row {
    std::vector<std::string> command;
    const char* frame;
};

// Counting bytes from 0, byte 2 holds a port as decimal digits (port 12 is 0x12) or packs an
// extension as (ID - 1) * 16 + (port - 1), so ID 2 port 5 is 0x14. For a floor, the high half of
// byte 3 is 8 plus the number of digits, and the digits fill bytes 4 to 6 from the right with F in
// front: 123 gives BF FF F1 23. Unlock times are sent as seconds / 5 + 1, so 30 is 0x07 and 1200
// is 0xF1.
const Row kRequests[] = {
    {{"get", "floor", "12"}, "82 02 12 8F FF FF FF A0"},
    {{"set", "floor", "3", "123"}, "82 01 03 BF FF F1 23 DA"},
    {{"set", "floor", "16", "12345"}, "82 01 16 DF F1 23 45 53"},
    {{"get", "unlock1"}, "82 05 FF 8F FF FF FF 90"},
    {{"delete-all", "--yes"}, "82 0D 00 0F FF FF FF 19"},
    {{"set", "ext", "2", "5", "7"}, "82 0B 14 9F FF FF F7 B7"},
    {{"set", "floor", "3", "0"}, "82 01 03 9F FF FF F0 91"},
    {{"delete", "floor", "10"}, "82 03 10 8F FF FF FF A3"},
    {{"get", "ext", "16", "16"}, "82 0C FF 8F FF FF FF 9B"},
    {{"delete", "ext", "1", "1"}, "82 0D 00 8F FF FF FF 99"},
    {{"set", "unlock1", "1200"}, "82 05 F1 8F FF FF FF 86"},
    {{"set", "unlock2", "30"}, "82 06 07 8F FF FF FF 99"},
    {{"set", "docking", "disabled"}, "82 08 00 8F FF FF FF 94"},
    {{"get", "function"}, "82 0A 05 8F FF FF FF 9F"},
    {{"set", "card", "auto"}, "82 04 02 8F FF FF FF 96"},
    {{"set", "call", "up-down"}, "82 09 02 8F FF FF FF 9B"},
    {{"get", "system"}, "82 07 03 8F FF FF FF 9A"},
};

TEST(RequestEncoder, BuildsTheWindowsFrames) {
    for (const Row& row : kRequests) {
        SCOPED_TRACE(row.frame);
        EXPECT_EQ(frameToHex(encodeRequest(operationOf(row.command))->bytes), row.frame);
    }
}

TEST(FrameDecoder, ReadsEveryEncodedRequestBackAsItsCommand) {
    for (const Row& row : kRequests) {
        SCOPED_TRACE(row.frame);
        const FrameMeaning meaning = decodeFrame(frameOf(row.frame));
        ASSERT_EQ(meaning.kind, FrameMeaning::Kind::Request) << describeMeaning(meaning);
        // Labels stand in for the operations, so a wrong port, ID or value shows up as a different
        // text.
        EXPECT_EQ(operationLabel(meaning.op), operationLabel(operationOf(row.command)));
    }
}

TEST(FrameDecoder, ExplainsAnswersAndInvalidFrames) {
    // An answer repeats the request's byte 2 and carries a setting's value in byte 6: 0x0D there
    // reads as (13 - 1) * 5 = 60 seconds, while 0x0D in byte 2 with FF in byte 6 acknowledges a
    // set to 60. Among the invalid rows, several faults in one frame are all told, joined by
    // semicolons. A request whose fields can be read is also compared with its proper encoding,
    // which catches 0F in place of the FF filler before 123.
    const struct {
        const char* frame;
        const char* meaning;
    } rows[] = {
        {"63 05 FF 00 FF FF 0D 11", "answer to get unlock1: 60"},
        {"63 06 FF 8F FF FF F1 85", "answer to get unlock2: 1200"},
        {"63 06 0D 8F FF FF FF 61", "answer to set unlock2 60: done"},
        {"63 02 12 BF FF F1 23 2A", "answer to get floor 12: 123"},
        {"63 02 03 8F FF FF FF 97", "answer to get floor 3: no floor"},
        {"63 01 03 BF FF F1 23 5A", "answer to set floor 3 123: done"},
        {"63 0D 00 0F FF FF FF 1F", "answer to delete-all: done"},
        {"63 03 16 8F FF FF FF 6B", "answer to delete floor 16: done"},
        {"63 0D 20 8F FF FF FF 7F", "answer to delete ext 3 1: done"},
        {"63 0C 14 9F FF FF F7 74", "answer to get ext 2 5: 7"},
        {"63 08 04 8F FF FF 01 9E", "answer to get docking: analog-protocol"},
        {"63 0A 05 8F FF FF 04 60", "answer to get function: ext-setting"},
        {"63 04 02 8F FF FF FF 96", "answer to set card auto: done"},
        {"63 08 04 8F FF FF 09 66", "answer to get docking: value 9 is not a docking value"},
        {"63 02 01 EF F1 23 45 CD", "answer to get floor 1: bytes 3 to 6 hold no floor of 1 to 5 digits"},
        // Invalid frames, each for its own reason.
        {"82 02 12 8F FF FF FF A1", "invalid: checksum 0xA1 should be 0xA0"},
        {"12 02 12 8F FF FF FF A0", "invalid: lead byte 0x12 is neither 0x82 (request) nor 0x63 (answer)"},
        {"82 0E 01 8F FF FF FF 9F", "invalid: command code 14 is not 1 to 13"},
        {"63 00 01 8F FF FF FF 93", "invalid: command code 0 is not 1 to 13"},
        {"00 00 00 00 00 00 00 01", "invalid: lead byte 0x00 is neither 0x82 (request) nor 0x63 (answer); checksum 0x01 "
                                    "should be 0x00; command code 0 is not 1 to 13"},
        {"82 02 0A 8F FF FF FF 98", "invalid: byte 2 0x0A is not a port (1 to 9, 0x10 to 0x16)"},
        {"63 02 0A 8F FF FF FF 98", "invalid: byte 2 0x0A is not a port"},
        {"82 02 12 9F FF FF FF B0", "invalid: not the request for 'get floor 12', which is 82 02 12 8F FF FF FF A0"},
        {"82 01 03 EF F1 23 45 4C", "invalid: bytes 3 to 6 hold no floor of 1 to 5 digits"},
        {"82 01 03 BF 0F F1 23 EA", "invalid: not the request for 'set floor 3 123', which is 82 01 03 BF FF F1 23 DA"},
        {"82 08 07 8F FF FF FF 9F", "invalid: parameter 7 neither asks for nor sets docking"},
        {"82 05 03 8F FF FF FF 94", "invalid: parameter 3 neither asks for nor sets unlock1 (15 to 1200 seconds)"},
        {"63 08 07 8F FF FF FF 9D", "invalid: status 7 is neither an acknowledgement nor a docking answer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        const std::string text = describeMeaning(decodeFrame(frameOf(row.frame)));
        // Only the start has to match, so the explanation may go on after the expected words.
        EXPECT_EQ(text.rfind(row.meaning, 0), 0u) << text;
    }
}

TEST(FrameDecoder, AnswersMatchOnlyTheirOwnRequest) {
    // Keeps only the operation, so the frames given here must be ones that decode as answers.
    const auto answer = [](const char* hex) { return decodeFrame(frameOf(hex)).op; };
    const UnitOperation floor12 = UnitOperation::getFloor(12);
    EXPECT_TRUE(answersRequest(floor12, answer("63 02 12 BF FF F1 23 2A")));
    EXPECT_FALSE(answersRequest(UnitOperation::getFloor(3), answer("63 02 12 BF FF F1 23 2A")));
    EXPECT_FALSE(answersRequest(floor12, answer("63 0C 14 9F FF FF F7 74")));  // another code
    EXPECT_TRUE(answersRequest(UnitOperation::getExt(2, 5), answer("63 0C 14 9F FF FF F7 74")));
    EXPECT_FALSE(answersRequest(UnitOperation::getExt(2, 6), answer("63 0C 14 9F FF FF F7 74")));
    // Delete-all and the delete of ID 1 port 1 share code and address: the flags tell them apart.
    EXPECT_TRUE(answersRequest(UnitOperation::deleteAll(), answer("63 0D 00 0F FF FF FF 1F")));
    EXPECT_FALSE(answersRequest(UnitOperation::deleteExt(1, 1), answer("63 0D 00 0F FF FF FF 1F")));
    // A query answer is no acknowledgement, and the reverse.
    const SettingSpec& docking = *findSetting("docking");
    EXPECT_TRUE(answersRequest(UnitOperation::getSetting(docking), answer("63 08 04 8F FF FF 01 9E")));
    // The value asked for and the value in the answer are both 1, and it still must not pass as an
    // acknowledgement.
    EXPECT_FALSE(answersRequest(UnitOperation::setSetting(docking, 1), answer("63 08 04 8F FF FF 01 9E")));
    EXPECT_FALSE(answersRequest(UnitOperation::getSetting(*findSetting("card")), answer("63 04 02 8F FF FF FF 96")));
}

}  // namespace
}  // namespace liftdesk
