#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "protocol/frames.h"
#include "session/requests_in_flight.h"
#include "window/response_dispatcher.h"

namespace liftdesk {
namespace {

using namespace std::chrono_literals;
using Clock = RequestsInFlight::Clock;

// Each step at a time after the start: a request sent, unframed bytes sent, or an answer that
// is (or is not) taken as asked for.
struct Step {
    enum Kind { Send, SendUnframed, Answer } kind;
    std::uint8_t code;
    std::chrono::milliseconds at;
    bool asked;  // Answer: expected result
};

struct FlightCase {
    const char* name;
    std::vector<Step> steps;
};

class RequestsInFlightTable : public ::testing::TestWithParam<FlightCase> {};

TEST_P(RequestsInFlightTable, TellsAnAnswerAskedForFromOneNobodyAskedFor) {
    RequestsInFlight flight(1000ms);
    const Clock::time_point start = Clock::now();
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.kind) {
        case Step::Send: flight.sent(step.code, start + step.at); break;
        case Step::SendUnframed: flight.sentUnframed(start + step.at); break;
        case Step::Answer: EXPECT_EQ(flight.answered(step.code, start + step.at), step.asked); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestsInFlightTable,
    ::testing::Values(
        FlightCase{"NothingSent", {{Step::Answer, 5, 0ms, false}}},
        FlightCase{"OneAnswerToOneRequest", {{Step::Send, 5, 0ms, false}, {Step::Answer, 5, 10ms, true}}},
        // A second answer to one request (a slow unit answering a repeat) is nobody's.
        FlightCase{"SecondAnswerIsNobodys",
                   {{Step::Send, 5, 0ms, false}, {Step::Answer, 5, 10ms, true}, {Step::Answer, 5, 20ms, false}}},
        FlightCase{"OtherCodeIsNobodys", {{Step::Send, 5, 0ms, false}, {Step::Answer, 6, 10ms, false}}},
        FlightCase{"TwoRequestsTwoAnswers",
                   {{Step::Send, 2, 0ms, false},
                    {Step::Send, 2, 1ms, false},
                    {Step::Answer, 2, 10ms, true},
                    {Step::Answer, 2, 11ms, true},
                    {Step::Answer, 2, 12ms, false}}},
        FlightCase{"TooLateIsNobodys", {{Step::Send, 4, 0ms, false}, {Step::Answer, 4, 1500ms, false}}},
        // Bytes the technician typed may be any request: answers within the time count as asked.
        FlightCase{"TypedBytesAnyCode",
                   {{Step::SendUnframed, 0, 0ms, false},
                    {Step::Answer, 9, 10ms, true},
                    {Step::Answer, 3, 20ms, true},
                    {Step::Answer, 3, 1200ms, false}}},
        FlightCase{"UnknownCodes", {{Step::Send, 0, 0ms, false}, {Step::Send, 14, 0ms, false}, {Step::Answer, 0, 1ms, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestsInFlight, ForgetsEverythingWhenCleared) {
    RequestsInFlight flight;
    flight.sent(7);
    flight.sentUnframed();
    flight.clear();
    EXPECT_FALSE(flight.answered(7));
    EXPECT_FALSE(flight.answered(8));
}

// However many requests of one code go out unanswered, what is kept for them stays bounded.
TEST(RequestsInFlight, KeepsABoundedNumberPerCode) {
    RequestsInFlight flight;
    for (int i = 0; i < 10000; ++i) flight.sent(2);
    EXPECT_EQ(flight.awaited(2), RequestsInFlight::kPerCodeLimit);
}

// With a record of what was asked, an answer nobody asked for changes nothing in the window and
// shows no notice: it is one Unrequested effect carrying its bytes; the asked-for one is shown.
TEST(ResponseDispatcherWithRecord, CountsAnswersNobodyAskedForInsteadOfShowingThem) {
    ExtensionMode mode{false};
    RequestsInFlight flight;
    ResponseDispatcher dispatcher([](const std::string& key, int) { return "<" + key + ">"; }, mode, &flight);
    // Port function acknowledged as extension number setting: would switch the mode and clear the boxes.
    const ResponseFrame modeSwitch = ResponseFrame::create(10, 4, 0x8F, 0xFF, 0xFF, 0xFF);
    WindowEffects out;
    EXPECT_TRUE(dispatcher.dispatch(modeSwitch.bytes, out));
    EXPECT_EQ(out, (WindowEffects{WindowEffect::unrequested(frameToHex(modeSwitch.bytes))}));
    EXPECT_FALSE(mode.load());

    flight.sent(10);
    out.clear();
    EXPECT_TRUE(dispatcher.dispatch(modeSwitch.bytes, out));
    EXPECT_NE(std::find(out.begin(), out.end(), WindowEffect::idColumn(true)), out.end());
    EXPECT_TRUE(mode.load());

    // A frame that fails its checksum is still dropped, not counted.
    FrameBytes bad = modeSwitch.bytes;
    bad[7] ^= 0xFF;
    out.clear();
    EXPECT_FALSE(dispatcher.dispatch(bad, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace liftdesk
