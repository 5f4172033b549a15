// liftctl through Debian's ser2net, the network converter most technicians can try without
// hardware, in front of the simulated unit's pseudo-terminal: over rfc2217:// (ser2net's
// `telnet(rfc2217)` accepter) and over tcp:// (its raw `tcp` accepter). The unit answers only at
// its own speed (--unit-speed), which ser2net's configuration does not give it: an answer over
// rfc2217:// proves that liftctl set the converter's line. Skipped when ser2net is not installed.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/liftctl_fixture.h"
#include "tests/support/ser2net_converter.h"

namespace liftdesk {
namespace {

using test::Finished;
using test::readFile;
using test::Ser2netConverter;

// One ser2net in the given mode in front of a unit at `unitSpeed`.
class ThroughSer2net : public test::LiftctlFixture {
protected:
    void start(Ser2netConverter::Mode mode, const std::string& unitSpeed, std::vector<std::string> simOptions = {}) {
        if (Ser2netConverter::program().empty()) GTEST_SKIP() << "ser2net is not installed (Debian package ser2net)";
        // The simulated unit on a pseudo-terminal, serving for the whole test.
        const std::string link = dir_.file("ttyUnit");
        std::vector<std::string> argv = {LIFTDESK_SIM_PATH, "--link", link, "--verbose", "--unit-speed", unitSpeed};
        argv.insert(argv.end(), simOptions.begin(), simOptions.end());
        ASSERT_TRUE(sim_.start(argv, dir_.file("sim.out"), simLog_));
        ASSERT_TRUE(test::waitForText(dir_.file("sim.out"), "ready " + link + "\n")) << simLog();
        converter_ = std::make_unique<Ser2netConverter>(dir_, link, mode);
        ASSERT_FALSE(converter_->name().empty()) << converter_->problem();
    }

    Finished run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", converter_->name()});
        return liftctl(args);
    }

    std::string simLog() const { return readFile(simLog_); }

    const std::string simLog_ = dir_.file("sim.log");
    test::ChildProcess sim_;  // killed at the end, after the converter
    std::unique_ptr<Ser2netConverter> converter_;
};

struct ModeCase {
    const char* what;
    Ser2netConverter::Mode mode;
    const char* unitSpeed;          // rfc2217: set by liftctl; raw: ser2net's own 9600
    std::vector<std::string> baud;  // the --baud given
};

class EveryCommandThroughSer2net : public ThroughSer2net, public testing::WithParamInterface<ModeCase> {};

// get, set, dump and apply, each checked against what the unit then holds; every request and
// answer carries 0xFF bytes (the frames' unused fields), which must cross the converter intact.
TEST_P(EveryCommandThroughSer2net, GetSetDumpApply) {
    const ModeCase& c = GetParam();
    start(c.mode, c.unitSpeed);
    if (IsSkipped()) return;
    const auto step = [&](std::vector<std::string> args) {
        args.insert(args.begin(), c.baud.begin(), c.baud.end());
        return run(args);
    };
    const struct {
        std::vector<std::string> args;
        const char* out;
    } steps[] = {
        {{"set", "floor", "3", "123"}, "set floor 3 123: done\n"},
        {{"get", "floor", "3"}, "123\n"},
        {{"set", "unlock1", "60"}, "set unlock1 60: done\n"},
        {{"get", "unlock1"}, "60\n"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::PrintToString(s.args));
        const Finished r = step(s.args);
        EXPECT_EQ(r.status, 0) << r.describe() << converter_->log();
        EXPECT_EQ(r.out, s.out);
    }
    const std::string profile = dir_.file("unit-a.ini");
    const Finished dumped = step({"dump", profile});
    ASSERT_EQ(dumped.status, 0) << dumped.describe();
    EXPECT_NE(readFile(profile).find("port3=123"), std::string::npos);
    ASSERT_EQ(step({"set", "floor", "3", "456"}).status, 0);
    const Finished applied = step({"apply", profile});
    ASSERT_EQ(applied.status, 0) << applied.describe();
    // LIFTDESK_PORT names the converter as --port does.
    std::vector<std::string> fromEnv = c.baud;
    fromEnv.insert(fromEnv.end(), {"get", "floor", "3"});
    const Finished got = liftctl(fromEnv, {{"LIFTDESK_PORT", converter_->name()}});
    EXPECT_EQ(got.out, "123\n") << got.describe();
    // The unit read each request exactly as sent: its 0xFF bytes neither doubled nor lost.
    const std::string log = simLog();
    EXPECT_NE(log.find("<- 82 02 03 8F FF FF FF"), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong speed"), std::string::npos) << log;
    EXPECT_EQ(log.find("no valid frame"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryCommandThroughSer2net,
                         testing::Values(ModeCase{"rfc2217", Ser2netConverter::Mode::Rfc2217, "19200", {"--baud", "19200"}},
                                         ModeCase{"raw", Ser2netConverter::Mode::RawTcp, "9600", {}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Over rfc2217:// --baud sets the converter's line: at another speed than the unit's the unit
// hears garbage; find tries the speeds over the network as on a local port.
TEST_F(ThroughSer2net, TheSpeedIsSetOverRfc2217AndFindTriesTheSpeeds) {
    start(Ser2netConverter::Mode::Rfc2217, "19200");
    if (IsSkipped()) return;
    const Finished wrong = run({"--baud", "9600", "--timeout", "200", "--retries", "0", "get", "function"});
    EXPECT_EQ(wrong.status, 1) << wrong.describe();
    EXPECT_NE(wrong.err.find("no answer"), std::string::npos) << wrong.err;
    ASSERT_TRUE(test::waitForText(simLog_, "at a wrong speed")) << simLog();

    const Finished found = run({"--timeout", "1000", "find"});
    EXPECT_EQ(found.status, 0) << found.describe() << converter_->log();
    EXPECT_EQ(found.out, converter_->name() + "  19200  unit answers (port function: set-floor)\n");
}

// A converter in Telnet mode named with tcp:// is said to be one, by get and by find alike.
TEST_F(ThroughSer2net, ATelnetConverterNamedAsRawTcpIsToldSo) {
    start(Ser2netConverter::Mode::Rfc2217, "9600");
    if (IsSkipped()) return;
    const std::string raw = "tcp://127.0.0.1:" + std::to_string(converter_->port());
    const std::string words = "the converter speaks Telnet/RFC 2217: use rfc2217://HOST:PORT";
    const Finished got = liftctl({"--port", raw, "--timeout", "2000", "get", "floor", "3"});
    EXPECT_EQ(got.status, 1) << got.describe();
    EXPECT_NE(got.err.find(words), std::string::npos) << got.describe();
    EXPECT_EQ(got.err.find("no answer"), std::string::npos) << got.describe();
    const Finished found = liftctl({"--port", raw, "--timeout", "2000", "find"});
    EXPECT_NE(found.out.find(words), std::string::npos) << found.describe();
}

// The converter switched off in the middle of an answer: liftctl says the line closed.
TEST_F(ThroughSer2net, AConverterThatClosesMidFrameEndsTheCommand) {
    start(Ser2netConverter::Mode::Rfc2217, "19200", {"--split-ms", "60000"});
    if (IsSkipped()) return;
    test::ChildProcess get;
    ASSERT_TRUE(get.start({LIFTCTL_PATH, "--port", converter_->name(), "--baud", "19200", "--timeout", "60000",
                           "--retries", "0", "get", "floor", "3"},
                          dir_.file("get.out"), dir_.file("get.err")));
    // The unit has answered: the first half is on its way, the second due a minute later.
    ASSERT_TRUE(test::waitForText(simLog_, "-> 63")) << simLog() << get.err() << converter_->log();
    converter_->stop();
    ASSERT_TRUE(get.endsWithin());
    EXPECT_EQ(get.wait(), 1);
    EXPECT_NE(get.err().find("the line closed"), std::string::npos) << get.err();
}

}  // namespace
}  // namespace liftdesk
