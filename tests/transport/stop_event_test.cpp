// The one wait for input or stop, on pipes: what ends it, and what it finds at each place.

#include "transport/stop_event.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace liftdesk {
namespace {

constexpr std::chrono::nanoseconds kNoWait{0};
constexpr std::chrono::nanoseconds kNoLimit{-1};

// A pipe: the wait watches its reading end for input, or its writing end for room.
struct Pipe {
    Pipe() {
        int ends[2];
        ok = ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
        if (ok) {
            reader = ends[0];
            writer = ends[1];
        }
    }
    ~Pipe() {
        closeWriter();
        if (reader >= 0) ::close(reader);
    }
    void put() const { (void)!::write(writer, "x", 1); }
    void fill() const {
        const char block[4096] = {};
        while (::write(writer, block, sizeof block) > 0) {
        }
    }
    void closeWriter() {
        if (writer >= 0) ::close(writer);
        writer = -1;
    }
    bool ok = false;
    int reader = -1;
    int writer = -1;
};

struct Case {
    const char* name;
    bool stopped;     // the stop signalled before the wait
    bool input;       // a byte waits in the pipe
    bool writerGone;  // the writing end closed
    bool forRoom;     // the wait watches the writing end for room instead of the reader for input
    bool full;        // the pipe cannot take more
    WaitEnd end;
    bool foundInput;
    bool foundHangUp;
    bool foundRoom;
};

class StopEventWait : public testing::TestWithParam<Case> {};

TEST_P(StopEventWait, EndsAsTheStopAndThePlacesSay) {
    const Case& c = GetParam();
    Pipe pipe;
    ASSERT_TRUE(pipe.ok);
    StopEvent stop;
    ASSERT_TRUE(stop.create());
    if (c.stopped) stop.signal();
    if (c.input) pipe.put();
    if (c.full) pipe.fill();
    if (c.writerGone) pipe.closeWriter();

    WaitPlace place;
    place.descriptor = c.forRoom ? pipe.writer : pipe.reader;
    place.forInput = !c.forRoom;
    place.forRoom = c.forRoom;
    EXPECT_EQ(waitForInput(&place, 1, &stop, kNoWait), c.end);
    EXPECT_EQ(place.input, c.foundInput);
    EXPECT_EQ(place.hungUp, c.foundHangUp);
    EXPECT_EQ(place.room, c.foundRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopEventWait,
    testing::Values(
        //    name                      stop   input  gone   room   full   end                 in     hup    room
        Case{"StopWinsOverInput",       true,  true,  false, false, false, WaitEnd::Stopped,   false, false, false},
        Case{"Input",                   false, true,  false, false, false, WaitEnd::Ready,     true,  false, false},
        Case{"Nothing",                 false, false, false, false, false, WaitEnd::TimedOut,  false, false, false},
        Case{"HungUpIsInputToRead",     false, false, true,  false, false, WaitEnd::Ready,     true,  true,  false},
        Case{"Room",                    false, false, false, true,  false, WaitEnd::Ready,     false, false, true},
        Case{"NoRoom",                  false, false, false, true,  true,  WaitEnd::TimedOut,  false, false, false},
        Case{"StopWinsOverRoom",        true,  false, false, true,  false, WaitEnd::Stopped,   false, false, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(StopEventWaitAcrossThreads, AStopFromAnotherThreadEndsAWaitWithoutLimit) {
    Pipe pipe;
    ASSERT_TRUE(pipe.ok);
    StopEvent stop;
    ASSERT_TRUE(stop.create());
    WaitPlace place;
    place.descriptor = pipe.reader;
    std::thread stopper([&stop] { stop.signal(); });
    EXPECT_EQ(waitForInput(&place, 1, &stop, kNoLimit), WaitEnd::Stopped);
    stopper.join();
}

TEST(StopEventWaitAcrossThreads, UnusedPlacesAndNoStopLeaveOnlyTheUsedOne) {
    Pipe pipe;
    ASSERT_TRUE(pipe.ok);
    pipe.put();
    WaitPlace places[2];
    places[1].descriptor = pipe.reader;
    EXPECT_EQ(waitForInput(places, 2, nullptr, kNoLimit), WaitEnd::Ready);
    EXPECT_FALSE(places[0].input);
    EXPECT_TRUE(places[1].input);
}

}  // namespace
}  // namespace liftdesk
