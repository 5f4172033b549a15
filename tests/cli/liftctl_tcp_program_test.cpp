// The liftctl program against liftdesk-sim serving on a loopback TCP port, as against a unit behind
// a network converter: commands, a profile copied, the unit killed mid-session, failed connects.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/support/child_process.h"
#include "tests/support/liftctl_fixture.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/network_unit.h"

namespace liftdesk {
namespace {

using test::ChildProcess;
using test::readFile;

using test::Finished;
using test::NetworkUnit;

using LiftctlOverTcp = test::LiftctlFixture;

// The steps share one unit and run in order, each as its own liftctl command, so a value read back
// was kept by the unit between commands. Floor 12 goes from 123 to deleted, after which get still
// succeeds but prints an empty line. The step with --baud 1 must succeed like the others, because
// a speed has no effect on a TCP port.
TEST_F(LiftctlOverTcp, GetSetAndTheEnvironmentWithTheSpeedIgnored) {
    NetworkUnit unit(dir_, "unit");
    ASSERT_FALSE(unit.name().empty()) << unit.log();
    const struct {
        std::vector<std::string> args;
        const char* out;
    } steps[] = {
        {{"set", "floor", "12", "123"}, "set floor 12 123: done\n"},
        {{"get", "floor", "12"}, "123\n"},
        {{"--baud", "1", "set", "unlock1", "1200"}, "set unlock1 1200: done\n"},
        {{"get", "unlock1"}, "1200\n"},
        {{"delete", "floor", "12"}, "delete floor 12: done\n"},
        {{"get", "floor", "12"}, "\n"},
    };
    for (const auto& step : steps) {
        // All steps share the same expectations, so the trace adds the arguments that tell which
        // one failed.
        SCOPED_TRACE(testing::PrintToString(step.args));
        std::vector<std::string> args = {"--port", unit.name()};
        args.insert(args.end(), step.args.begin(), step.args.end());
        const Finished r = liftctl(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, step.out);
        EXPECT_EQ(r.err, "");
    }
    // No --port here: the unit is found through the environment alone. The 1200 was stored by the
    // third step, and deleting floor 12 must have left it in place.
    const Finished fromEnv = liftctl({"get", "unlock1"}, {{"LIFTDESK_PORT", unit.name()}});
    EXPECT_EQ(fromEnv.status, 0) << fromEnv.err;
    EXPECT_EQ(fromEnv.out, "1200\n");
}

TEST_F(LiftctlOverTcp, DumpFromOneUnitApplyToAnotherAndDumpAgainIsIdentical) {
    // Only b runs with split and noise options, so the profile has to come through them both when
    // applied and when dumped again.
    NetworkUnit a(dir_, "a"), b(dir_, "b", {"--split-ms", "5", "--noise", "3"});
    ASSERT_FALSE(a.name().empty() || b.name().empty()) << a.log() << b.log();
    // These two settings give the profile content a fresh unit need not have; without them the
    // dumps could match even if apply changed nothing.
    ASSERT_EQ(liftctl({"--port", a.name(), "set", "floor", "5", "55"}).status, 0);
    ASSERT_EQ(liftctl({"--port", a.name(), "set", "call", "up-down"}).status, 0);

    const std::string first = dir_.file("a.ini"), second = dir_.file("b.ini");
    const Finished dumped = liftctl({"--port", a.name(), "dump", first});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const Finished applied = liftctl({"--port", b.name(), "apply", first});
    ASSERT_EQ(applied.status, 0) << applied.err;
    const Finished again = liftctl({"--port", b.name(), "dump", second});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(readFile(first), readFile(second));
    // Equal files alone would also pass if both dumps left the floor out, so the value set on a is
    // looked for in the dump of b.
    EXPECT_NE(readFile(second).find("port5=55"), std::string::npos);
}

// The unit going away in the middle of a dump is the line gone: liftctl stops with a device error
// and writes no file; a unit serving again is reached by the next command.
TEST_F(LiftctlOverTcp, TheUnitKilledMidSessionEndsTheCommandAndTheNextOneConnectsAgain) {
    // The delay stretches the dump so that the kill lands while it is still running.
    auto unit = std::make_unique<NetworkUnit>(dir_, "slow", std::vector<std::string>{"--delay-ms", "50"});
    ASSERT_FALSE(unit->name().empty()) << unit->log();
    const std::string file = dir_.file("never.ini");

    // Started as a child in the background, since the test has to act on the unit before the
    // command ends.
    ChildProcess dump;
    const std::string out = dir_.file("dump.out"), err = dir_.file("dump.err");
    ASSERT_TRUE(dump.start({LIFTCTL_PATH, "--port", unit->name(), "dump", file}, out, err));
    // Killing the unit before it has logged any exchange could turn this into a failed connect
    // instead of a lost session.
    ASSERT_TRUE(test::waitForText(dir_.file("slow.log"), "<- "));
    // SIGKILL cannot be caught, so the unit gets no chance to finish a reply or say goodbye.
    unit->stop(SIGKILL);
    EXPECT_EQ(dump.wait(), 1) << readFile(err);
    EXPECT_NE(readFile(err).find("liftctl: " + unit->name() + ": "), std::string::npos) << readFile(err);
    EXPECT_FALSE(std::ifstream(file).good());

    NetworkUnit back(dir_, "back");
    ASSERT_FALSE(back.name().empty()) << back.log();
    const Finished r = liftctl({"--port", back.name(), "get", "call"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(LiftctlOverTcp, FailedConnectsSayWhy) {
    std::string refusedName;
    {
        // The name is copied out before the scope ends and destroys the unit, leaving an address
        // where nothing listens any more.
        NetworkUnit gone(dir_, "gone");
        ASSERT_FALSE(gone.name().empty());
        refusedName = gone.name();
    }
    // Each message names the converter once: by the sentence, or else by the port name before it.
    const struct {
        std::string port;
        // Text that must occur exactly once in the message. In the last case it includes the port,
        // because without the closing bracket the address cannot be told from it.
        const char* named;
        const char* saying;
    } cases[] = {
        {refusedName, "127.0.0.1", "refused the connection"},
        {"tcp://converter.invalid:4001", "converter.invalid", "is not known"},
        {"tcp://127.0.0.1", "127.0.0.1", "the port is missing"},
        {"tcp://[::1:4001", "::1:4001", "no closing bracket"},
    };
    for (const auto& c : cases) {
        const Finished r = liftctl({"--port", c.port, "get", "floor", "1"});
        EXPECT_EQ(r.status, 1) << c.port;
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(r.err.rfind("liftctl: ", 0), 0u) << r.err;
        EXPECT_EQ(test::occurrences(r.err, c.named), 1) << r.err;
        EXPECT_NE(r.err.find(c.saying), std::string::npos) << r.err;
    }
}

// A converter that serves one client at a time takes the connection and closes it at once.
TEST_F(LiftctlOverTcp, AConverterThatClosesAtOnceMayServeAnotherClient) {
    test::LoopbackListener converter;
    ASSERT_TRUE(converter.ok());
    // The test itself plays the converter, so liftctl must run alongside it: waiting for the
    // command first would leave nobody to accept and hang up.
    ChildProcess get;
    const std::string out = dir_.file("get.out"), err = dir_.file("get.err");
    ASSERT_TRUE(get.start({LIFTCTL_PATH, "--port", converter.name(), "get", "floor", "1"}, out, err));
    ASSERT_TRUE(converter.accept());
    converter.hangUp();
    EXPECT_EQ(get.wait(), 1);
    EXPECT_EQ(readFile(err), "liftctl: " + converter.name() +
                                 ": the converter closed the connection at once (another client may hold it)\n");
}

}  // namespace
}  // namespace liftdesk
