// Every liftctl command run in this process against the simulated unit's model behind a scripted
// line: outputs, exit statuses, and that refused command lines send nothing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "base/build_version.h"
#include "cli/liftctl_app.h"
#include "cli/output_file.h"
#include "fake_line.h"
#include "tests/support/hex.h"
#include "files/ini_file.h"
#include "tests/support/scratch_dir.h"
#include "sim/unit_model.h"
#include "tests/support/run_in_child.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::FakeLine;
using test::hexBytes;

// Runs liftctl command lines inside the test process and compares exit status, standard output and
// standard error with exact expected text. Each run builds a fresh environment and app, and each
// port the app opens is a new handle to the one scripted line, whose requests are answered by a
// simulated unit. The unit's contents, the record of sent frames and the open counter therefore
// carry over from one run to the next within a test, and several tests depend on that. Tests steer
// a run by setting fixture fields first. Files, links and FIFOs are made in scratch folders, and
// their type is checked without following links.
bool isA(const std::string& path, mode_t type) {
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link reports S_IFLNK and not the type of its
    // target. S_IFMT masks the permission bits away before the comparison. A path that does not
    // exist gives false for every type.
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// What one run leaves behind. The out string stays empty when a test has put its own stream in
// output_, because the app then writes there.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The app opens a fresh transport per run; all of them lead to the same line.
class LineHandle : public Transport {
public:
    // The handle borrows the line by reference: the app may destroy its transport at the end of a
    // run while the line, with its sent frames and queued bytes, lives on in the fixture. An empty
    // onIdle is allowed.
    LineHandle(FakeLine& line, std::function<void()> onIdle) : line_(line), onIdle_(std::move(onIdle)) {}
    bool send(const std::uint8_t* data, std::size_t count) override { return line_.send(data, count); }
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override {
        const long n = line_.receive(buffer, capacity, waitMs);
        // Only a receive that returned exactly zero bytes counts as quiet, and the callback runs
        // after the read. Bytes already queued on the line are thus handed over before a monitor
        // is told to stop.
        if (n == 0 && onIdle_) onIdle_();
        return n;
    }

private:
    FakeLine& line_;
    std::function<void()> onIdle_;
};

// A new fixture is built for each test, so unit, line and counters start fresh there. Within one
// test they persist, and a loop that needs a factory-new unit must assign unit_ itself.
class LiftctlAppTest : public testing::Test {
protected:
    // The responder captures the fixture, not copies of its fields, so a test can flip answering_
    // or replace unit_ between runs and the next request sees the change. It returns no bytes both
    // when answering_ is off and when the model gives no answer, which the app experiences as
    // silence.
    LiftctlAppTest()
        : line_([this](const FrameBytes& request) {
              if (!answering_) return Bytes();
              const std::optional<ResponseFrame> answer = unit_.handle(RequestFrame{request});
              return answer ? test::bytesOf(answer->bytes) : Bytes();
          }) {}

    // Builds the whole environment from the fixture's fields, runs one command line to its end and
    // collects the result. Fields such as input_, openError_ and output_ must be set before the
    // call, since they are read here or while the command runs, and they stay set for the
    // following runs.
    Outcome run(std::vector<std::string> args) {
        std::ostringstream out, err;
        LiftctlEnvironment env;
        env.out = &out;
        env.err = &err;
        // With a port always supplied here, command lines in the tests need no --port, and error
        // texts name /dev/ttyFAKE unless a test passes another one.
        env.portFromEnvironment = "/dev/ttyFAKE";
        // The app takes its time from the scripted line, so timeouts in the tests are measured on
        // the same clock that the line uses for arrivals. The clock is fetched on each run, after
        // any swap of line_ a test has made.
        env.clock = line_.clock();
        env.interrupted = &interrupted_;
        std::istringstream in(input_);
        env.in = &in;
        env.inIsTerminal = terminal_;
        // The test's own stream replaces the string stream, and the finishing hook goes with it.
        // The hook is passed only while output_ is set, so a leftover hook from an earlier run is
        // not called.
        if (output_) {
            env.out = output_;
            env.finishOutput = finishOutput_;
        }
        // The word is looked for anywhere in the arguments, because options may stand before or
        // after the command, as in "monitor --json".
        const bool monitor = std::find(args.begin(), args.end(), "monitor") != args.end();
        env.openTransport = [this, monitor](const std::string& device, long baud, OpenersLook look, std::string& error) -> std::unique_ptr<Transport> {
            // Attempts are counted before the scripted failure is considered, so opens_ == 0
            // proves that the app did not even try to open a port.
            ++opens_;
            lastDevice_ = device;
            lastBaud_ = baud;
            lastLook_ = look;
            // A non-empty openError_ makes the open fail with that text as the reason; a null
            // transport is how the app learns of it.
            if (!openError_.empty()) {
                error = openError_;
                return nullptr;
            }
            // The monitor runs until interrupted: it is stopped once the line falls quiet.
            return std::make_unique<LineHandle>(line_, [this, monitor] {
                // The flag is raised for the monitor only. Were it raised for other commands too,
                // a unit that stays silent would look like an interrupt instead of a timeout.
                if (monitor) interrupted_.store(true);
            });
        };
        // An earlier monitor run leaves the flag raised, and without this reset the next command
        // would start out interrupted. It also means that a test cannot raise the flag before
        // calling run; it has to do so from a callback during the run.
        interrupted_.store(false);
        const int status = LiftctlApp(env).run(args);
        return {status, out.str(), err.str()};
    }

    // Declared before line_, so it exists before the line whose responder uses it and is destroyed
    // after it.
    UnitModel unit_;
    // Handles refer to this object, not to its content. Swapping another FakeLine into it
    // therefore changes the behaviour for later runs without touching run().
    FakeLine line_;
    bool answering_ = true;
    // The app holds a pointer to this flag for the length of a run, while the line's callbacks set
    // it from inside a send or receive.
    std::atomic<bool> interrupted_{false};
    int opens_ = 0;
    std::string lastDevice_;
    long lastBaud_ = 0;
    // How the app last asked for other openers of the port to be looked for. It keeps its old
    // value when a run opens nothing.
    OpenersLook lastLook_ = OpenersLook::AtOpen;
    // Empty means that opening succeeds. A value stays in force for all later runs until the test
    // clears it.
    std::string openError_;
    std::string input_;       // what is typed at the terminal
    bool terminal_ = false;   // whether standard input is one
    // Not owned. The test must set it back to null before the stream it points to goes out of
    // scope.
    std::ostream* output_ = nullptr;  // standard output instead of a string
    std::function<int()> finishOutput_;
};

// The steps form one story and cannot be reordered: each get shows what earlier steps left in the
// unit. Floors 3 and 16 show that a value is kept as text, since 00042 comes back with its zeros.
// Extension 2 5 holds 7 while 5 2 stays empty, so the pair's order matters. Setting unlock1 to 17
// reports and stores 15, and the later JSON get still finds 15 after delete-all, which clears
// floors but not this setting.
TEST_F(LiftctlAppTest, DeviceCommandsPrintOneResultEach) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } steps[] = {
        {{"get", "floor", "3"}, "\n"},
        {{"set", "floor", "3", "123"}, "set floor 3 123: done\n"},
        {{"get", "floor", "3"}, "123\n"},
        {{"set", "floor", "16", "00042"}, "set floor 16 00042: done\n"},
        {{"get", "floor", "16"}, "00042\n"},
        {{"delete", "floor", "3"}, "delete floor 3: done\n"},
        {{"get", "floor", "3"}, "\n"},
        {{"get", "docking"}, "disabled\n"},
        {{"set", "docking", "2"}, "set docking analog-protocol: done\n"},
        {{"get", "docking"}, "analog-protocol\n"},
        {{"set", "system", "digital"}, "set system digital: done\n"},
        {{"get", "system"}, "digital\n"},
        {{"set", "card", "auto"}, "set card auto: done\n"},
        {{"get", "card"}, "auto\n"},
        {{"get", "unlock1"}, "60\n"},
        {{"set", "unlock1", "17"}, "set unlock1 15: done\n"},
        {{"get", "unlock1"}, "15\n"},
        {{"set", "unlock2", "1200"}, "set unlock2 1200: done\n"},
        {{"get", "unlock2"}, "1200\n"},
        {{"set", "call", "down"}, "set call down: done\n"},
        {{"get", "call"}, "down\n"},
        {{"set", "function", "4"}, "set function ext-setting: done\n"},
        {{"get", "function"}, "ext-setting\n"},
        {{"set", "ext", "2", "5", "7"}, "set ext 2 5 7: done\n"},
        {{"get", "ext", "2", "5"}, "7\n"},
        {{"get", "ext", "5", "2"}, "\n"},
        {{"delete", "ext", "2", "5"}, "delete ext 2 5: done\n"},
        {{"get", "ext", "2", "5"}, "\n"},
        {{"set", "floor", "1", "9"}, "set floor 1 9: done\n"},
        {{"delete-all", "--yes"}, "delete-all: done\n"},
        {{"get", "floor", "1"}, "\n"},
        {{"--json", "get", "unlock1"}, "{\"command\":\"get\",\"request\":\"get unlock1\",\"value\":\"15\",\"ok\":true}\n"},
        {{"set", "floor", "2", "5", "--json"}, "{\"command\":\"set\",\"request\":\"set floor 2 5\",\"ok\":true}\n"},
        {{"--json", "delete-all", "--yes"}, "{\"command\":\"delete-all\",\"request\":\"delete-all\",\"ok\":true}\n"},
    };
    // The trace names the arguments of the failing step; the same command appears several times,
    // so the step before it matters when reading a failure.
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.args));
        const Outcome o = run(step.args);
        EXPECT_EQ(o.status, kExitSuccess) << o.err;
        EXPECT_EQ(o.out, step.out);
        EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(lastDevice_, "/dev/ttyFAKE");
    // No step passes a speed, so this pins the default.
    EXPECT_EQ(lastBaud_, 9600);
    // Floor 2 was set to 5 by the next-to-last step. Finding it empty in the model proves that the
    // JSON form of delete-all really reached the unit and did not merely print success.
    EXPECT_EQ(unit_.floor(2), "");
}

// Commands that only ask the unit leave the costly look for lock-less openers until an answer
// fails; those that write, or listen to the line, have the port checked before it is used.
TEST_F(LiftctlAppTest, OnlyCommandsThatAskLeaveTheLookForOtherOpenersUntilAnAnswerFails) {
    const struct {
        std::vector<std::string> args;
        OpenersLook look;
    } rows[] = {
        {{"get", "floor", "3"}, OpenersLook::WhenAnswersFail},
        {{"get", "docking"}, OpenersLook::WhenAnswersFail},
        {{"dump"}, OpenersLook::WhenAnswersFail},
        {{"set", "floor", "3", "12"}, OpenersLook::AtOpen},
        {{"delete", "floor", "3"}, OpenersLook::AtOpen},
        {{"delete-all", "--yes"}, OpenersLook::AtOpen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        // The field is first set to the opposite of what the row expects. Without this, a run that
        // never opened the port could pass on the value left by the row before.
        lastLook_ = row.look == OpenersLook::AtOpen ? OpenersLook::WhenAnswersFail : OpenersLook::AtOpen;
        EXPECT_EQ(run(row.args).status, kExitSuccess);
        EXPECT_EQ(lastLook_, row.look);
    }
}

// Covers values out of range, unknown names, missing arguments, unreadable files and undecodable
// text. The bare delete-all is among them because standard input is no terminal here, so nobody
// can confirm it and --yes is missing.
TEST_F(LiftctlAppTest, RefusedCommandLinesOpenNothingAndSendNothing) {
    const std::vector<std::vector<std::string>> rows = {
        {"get", "floor", "17"},        {"set", "floor", "3", "123456"}, {"get", "ext", "0", "1"},
        {"set", "unlock1", "1201"},    {"get", "speed"},                {"delete-all"},
        {"--retries", "x", "monitor"}, {"apply"},                       {"decode", "82 02 12"},
        {"decode", "zz"},              {"apply", "/nonexistent/profile.ini"},
    };
    for (const auto& args : rows) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome o = run(args);
        EXPECT_EQ(o.status, kExitUsage);
        EXPECT_EQ(o.out, "");
        // rfind with position 0 matches only at the very start, so this checks the prefix and not
        // just that the name occurs somewhere.
        EXPECT_EQ(o.err.rfind("liftctl: ", 0), 0u) << o.err;
    }
    // Checked once after the loop: both the counter and the list of sent frames add up over all
    // rows, so a single offending row is enough to fail.
    EXPECT_EQ(opens_, 0);
    EXPECT_TRUE(line_.sent.empty());
}

TEST_F(LiftctlAppTest, ASilentUnitFailsWithStatusOne) {
    answering_ = false;
    // One retry means two attempts in all: the first request plus one repeat. The message counts
    // attempts, not retries, and the line must have seen exactly two frames.
    const Outcome o = run({"--timeout", "100", "--retries", "1", "get", "floor", "3"});
    EXPECT_EQ(o.status, kExitDeviceFailure);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "liftctl: /dev/ttyFAKE: no answer to 'get floor 3' after 2 attempts of 100 ms\n");
    EXPECT_EQ(line_.sent.size(), 2u);
}

// liftctl reads a port name as the window's port box does: com1 opens the first on-board port.
TEST_F(LiftctlAppTest, AComNameOpensTheDeviceTheWindowWouldOpen) {
    // The asserted success matters for the check below: lastDevice_ is only meaningful once the
    // port was opened. The second run shows that a path which is already a device name passes
    // through unchanged.
    ASSERT_EQ(run({"--port", "com1", "get", "floor", "3"}).status, kExitSuccess);
#ifdef _WIN32
    EXPECT_EQ(lastDevice_, "com1");
#else
    EXPECT_EQ(lastDevice_, "/dev/ttyS0");
#endif
    ASSERT_EQ(run({"--port", "/dev/ttyUSB1", "get", "floor", "3"}).status, kExitSuccess);
    EXPECT_EQ(lastDevice_, "/dev/ttyUSB1");
}

// Here the reason does not contain the device, so the message puts the device in front of it. A
// reason that names the device itself is covered in the test of escaped names.
TEST_F(LiftctlAppTest, ADeviceThatWillNotOpenFailsWithStatusOne) {
    openError_ = "no such device";
    const Outcome o = run({"--port", "/dev/ttyNONE", "get", "floor", "3"});
    EXPECT_EQ(o.status, kExitDeviceFailure);
    EXPECT_EQ(o.err, "liftctl: /dev/ttyNONE: no such device\n");
}

TEST_F(LiftctlAppTest, DumpOfAFreshUnit) {
    const Outcome o = run({"dump"});
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    std::string expected =
        "; Liftdesk unit profile: liftctl dump writes it, liftctl apply writes it into a unit.\n"
        "[settings]\ndocking=disabled\nsystem=analog\ncard=manual\nunlock1=60\nunlock2=60\ncall=none\n"
        "function=set-floor\n[floors]\n";
    // The dump lists all 16 ports, empty ones too. An empty value is information: applying such a
    // profile empties the port.
    for (int port = 1; port <= 16; ++port) expected += "port" + std::to_string(port) + "=\n";
    EXPECT_EQ(o.out, expected);
    EXPECT_EQ(line_.sent.size(), 7u + 16u);  // no extension pairs outside ext-setting
}

// Round trip: set values, dump to a.ini, apply that to a different unit, dump again to b.ini and
// compare the two files. Values at both ends of the ranges are used, such as extension 1 1 and 16
// 16.
TEST_F(LiftctlAppTest, DumpApplyDumpGivesTheSameProfile) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    for (const auto& args : std::vector<std::vector<std::string>>{{"set", "docking", "digital-dry-contact"},
                                                                  {"set", "unlock2", "95"},
                                                                  {"set", "function", "ext-setting"},
                                                                  {"set", "floor", "1", "12345"},
                                                                  {"set", "floor", "10", "0"},
                                                                  {"set", "ext", "1", "1", "7"},
                                                                  {"set", "ext", "16", "16", "99999"}})
        ASSERT_EQ(run(args).status, kExitSuccess);

    const Outcome dumped = run({"dump", dir.file("a.ini")});
    ASSERT_EQ(dumped.status, kExitSuccess) << dumped.err;
    // 25 is 7 settings, 16 floors and the 2 extension pairs that hold something; empty pairs are
    // read but not written to the file.
    EXPECT_EQ(dumped.out, "dumped 25 values to " + dir.file("a.ini") + "\n");
    // The first 7 are the set commands above, one frame each. The dump then reads 7 settings, 16
    // floors and, because the function is ext-setting, all 16 x 16 = 256 pairs.
    EXPECT_EQ(line_.sent.size(), 7u + 7u + 16u + 256u);

    // A fresh unit holding a pair the profile does not list.
    unit_ = UnitModel();
    ASSERT_EQ(run({"set", "ext", "3", "3", "33"}).status, kExitSuccess);
    // Nobody can be asked here: the apply that would delete it is refused before any write.
    line_.sent.clear();
    // terminal_ is still false, so apply cannot ask. It must find out by reading that pair 3 3
    // would be lost, and stop with the usage status before its first write.
    const Outcome refused = run({"apply", dir.file("a.ini")});
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_EQ(refused.err, "liftctl: " + dir.file("a.ini") +
                               " deletes 1 unlisted extension floor the unit holds; nothing was written: add --yes to "
                               "allow it (standard input is not a terminal, so nobody could be asked)\n");
    EXPECT_EQ(unit_.extensionFloor(3, 3), "33");
    EXPECT_EQ(line_.sent.size(), 14u + 256u);  // the 14 ports the profile empties and every pair, read only
    // The count alone would not show that nothing was changed, so the command byte of each frame
    // is checked as well: only floor and extension queries may appear.
    EXPECT_TRUE(std::all_of(line_.sent.begin(), line_.sent.end(),
                            [](const FrameBytes& f) { return f[1] == CMD_FLOOR_QUERY || f[1] == CMD_EXT_QUERY; }));

    const Outcome applied = run({"--yes", "apply", dir.file("a.ini")});
    ASSERT_EQ(applied.status, kExitSuccess) << applied.err;
    // 26 writes are the 25 values of the profile plus the emptying of pair 3 3, which the profile
    // does not list.
    EXPECT_EQ(applied.out, "applied " + dir.file("a.ini") +
                               ": 26 values written, 280 read back, all equal, 1 unlisted extension floors deleted\n");
    EXPECT_EQ(unit_.extensionFloor(3, 3), "");
    EXPECT_EQ(unit_.extensionFloor(16, 16), "99999");

    ASSERT_EQ(run({"dump", dir.file("b.ini")}).status, kExitSuccess);
    // The files are compared byte for byte, so order and formatting must be stable as well as the
    // values. The next check makes sure that the last extension pair is in there; two files both
    // lacking it would also be equal.
    EXPECT_EQ(test::readFile(dir.file("b.ini")), test::readFile(dir.file("a.ini")));
    EXPECT_NE(test::readFile(dir.file("a.ini")).find("id16.port16=99999\n"), std::string::npos);
}

TEST_F(LiftctlAppTest, ApplyReportsEveryValueThatDoesNotReadBack) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("p.ini"), "[settings]\nunlock1=90\ncall=up-down\n[floors]\nport5=55\nport6=\n");
    // A unit that acknowledges the floor of port 5 without keeping it.
    FakeLine forgetful([this](const FrameBytes& request) {
        const RequestFrame frame{request};
        // The request's own data bytes are sent back as the acknowledgement, but the model is
        // never called, so its floor 5 stays empty. Only reading the value back can reveal this.
        if (frame.code() == CMD_FLOOR_SET && frame.param() == 5)
            return test::bytesOf(ResponseFrame::create(CMD_FLOOR_SET, 5, request[3], request[4], request[5], request[6]).bytes);
        return test::bytesOf(unit_.handle(frame)->bytes);
    });
    // The responder captures nothing but the fixture, so it may stay in line_ until the test ends
    // and there is no need to swap it back.
    std::swap(line_, forgetful);

    const Outcome o = run({"apply", dir.file("p.ini")});
    EXPECT_EQ(o.status, kExitDeviceFailure);
    EXPECT_EQ(o.out, "differs [floors] port5: profile '55', unit ''\n");
    EXPECT_EQ(o.err, "liftctl: /dev/ttyFAKE: 1 value(s) read back differ from " + dir.file("p.ini") + "\n");
    // One value that differs does not stop the others: unlock1 was written and kept, although the
    // command as a whole fails.
    EXPECT_EQ(unit_.unlockTime1Seconds(), 90);

    // The JSON form reports the same facts as fields. All 4 listed values count as written and as
    // checked, including the empty port 6, and only port 5 is listed as a difference.
    const Outcome json = run({"--json", "apply", dir.file("p.ini")});
    EXPECT_EQ(json.status, kExitDeviceFailure);
    EXPECT_EQ(json.out, "{\"command\":\"apply\",\"file\":\"" + dir.file("p.ini") +
                            "\",\"written\":4,\"checked\":4,\"removed\":0,\"differences\":[{\"section\":\"floors\","
                            "\"key\":\"port5\",\"profile\":\"55\",\"unit\":\"\"}],\"ok\":false}\n");
}

// An apply that stops midway says how far it came, which request was in flight, and that running it
// again completes the profile: nothing is left for the technician to guess.
TEST_F(LiftctlAppTest, ApplyStoppedMidwaySaysWhatItWrote) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("p.ini"), "[settings]\nunlock1=90\ncall=up-down\n[floors]\nport5=55\nport6=\n");
    const std::string progress =
        "liftctl: apply stopped after writing 2 of 4 values; 'set floor 5 55' was in flight and may or may not "
        "have taken effect; running apply again completes the profile\n";
    const struct {
        const char* name;
        bool interrupt;  // at the third request: Ctrl-C; otherwise the unit falls silent
        int status;
        std::string err;
    } rows[] = {
        {"unit falls silent", false, kExitDeviceFailure,
         "liftctl: /dev/ttyFAKE: no answer to 'set floor 5 55' after 1 attempt of 100 ms\n" + progress},
        {"interrupted", true, kExitInterrupted,
         "liftctl: /dev/ttyFAKE: interrupted while waiting for the answer to 'set floor 5 55'\n" + progress},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        unit_ = UnitModel();
        int requests = 0;
        FakeLine stopping([&](const FrameBytes& request) {
            // The first two requests, unlock1 and call, reach the model and are answered. The
            // third, floor 5, is counted but not passed on, and this is where the two rows part.
            if (++requests < 3) return test::bytesOf(unit_.handle(RequestFrame{request})->bytes);
            // Raised from inside the request, because run clears the flag at its start. The app
            // then sees the interrupt while it waits for this very answer.
            if (row.interrupt) interrupted_.store(true);
            return Bytes();
        });
        std::swap(line_, stopping);
        // --yes: no plan is read first, so the third request is the floor of port 5.
        const Outcome o = run({"--timeout", "100", "--retries", "0", "--yes", "apply", dir.file("p.ini")});
        // The responder refers to requests and row, which end with this pass of the loop. Swapping
        // the fixture's own line back keeps line_ from holding a callback to dead variables.
        std::swap(line_, stopping);
        EXPECT_EQ(o.status, row.status);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, row.err);
        // With --retries 0 there is one attempt, and nothing more may be sent after it: no repeat,
        // no further values and no reading back.
        EXPECT_EQ(requests, 3);
    }
}

// At a terminal apply first says what the file writes and what of the unit it deletes, then asks;
// anything but yes (Enter, no, the end of input) writes nothing.
TEST_F(LiftctlAppTest, ApplyAtATerminalSaysWhatItWritesAndDeletesAndAsks) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.file("p.ini");
    test::writeFile(file, "[settings]\nfunction=ext-setting\n[floors]\nport5=55\nport6=\n[extensions]\nid1.port1=7\n");
    const std::string summary = file +
                                " writes 1 setting, 1 port floor and 1 extension floor\n"
                                "and deletes 1 emptied port floor and 1 unlisted extension floor the unit holds.\n";
    const std::string question = "Write it into the unit? [y/N, l lists what is deleted] ";
    const std::string list = "  [floors] port6 (holds 66)\n  [extensions] id3.port3 (holds 33)\n";
    const std::string cancelled = "liftctl: apply cancelled; nothing was written\n";
    // Only y or yes, in any case, goes ahead; "yes please" counts as no. The answer l prints the
    // list and puts the question again. At the end of input no Enter was typed, so that row
    // expects an extra line break before the cancellation.
    const struct {
        const char* typed;
        int status;
        std::string err;
    } rows[] = {
        {"y\n", kExitSuccess, summary + question},
        {"YES\n", kExitSuccess, summary + question},
        {"l\ny\n", kExitSuccess, summary + question + list + question},
        {"\n", kExitUsage, summary + question + cancelled},
        {"n\n", kExitUsage, summary + question + cancelled},
        {"yes please\n", kExitUsage, summary + question + cancelled},
        {"", kExitUsage, summary + question + "\n" + cancelled},
    };
    terminal_ = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // An accepted row changes the unit, so each row starts from a new one and fills it again
        // with pair 3 3 and floor 6, the two values that the profile would delete.
        unit_ = UnitModel();
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"set", "function", "ext-setting"}, {"set", "ext", "3", "3", "33"}, {"set", "floor", "6", "66"}})
            ASSERT_EQ(run(args).status, kExitSuccess);
        input_ = row.typed;
        const Outcome o = run({"apply", file});
        EXPECT_EQ(o.status, row.status);
        // Summary, question and cancellation are all expected on standard error, which leaves
        // standard output for the result alone.
        EXPECT_EQ(o.err, row.err);
        const bool written = row.status == kExitSuccess;
        EXPECT_EQ(o.out, written ? "applied " + file +
                                       ": 5 values written, 260 read back, all equal, 1 unlisted extension floors deleted\n"
                                 : "");
        // The model is checked directly in both directions. After a yes, floor 5 is written while
        // floor 6 and pair 3 3 are gone; after a no, all three are as they were.
        EXPECT_EQ(unit_.floor(5), written ? "55" : "");
        EXPECT_EQ(unit_.floor(6), written ? "" : "66");
        EXPECT_EQ(unit_.extensionFloor(3, 3), written ? "" : "33");
    }
}

// Without a terminal, an apply that deletes nothing the unit holds goes ahead: scripts that only
// write keep working; --yes skips the reading of the plan.
TEST_F(LiftctlAppTest, ApplyWithoutATerminalGoesAheadWhenNothingIsDeleted) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("p.ini"), "[floors]\nport5=55\nport6=\n");
    const Outcome o = run({"apply", dir.file("p.ini")});
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    EXPECT_EQ(o.err, "");
    // Only port 6 needs a look beforehand, since it is the only port the profile empties. Port 5
    // receives a value, which is not counted as a deletion.
    EXPECT_EQ(line_.sent.size(), 1u + 2u + 2u);  // port 6 read for the plan, two writes, two read-backs
    line_.sent.clear();
    ASSERT_EQ(run({"apply", "--yes", dir.file("p.ini")}).status, kExitSuccess);
    EXPECT_EQ(line_.sent.size(), 2u + 2u);
}

// Standard output that cannot be written (a full disk, a closed descriptor) fails the command with
// the system's reason, whatever the command printed; a closed one fails before anything is sent.
TEST_F(LiftctlAppTest, OutputThatCannotBeWrittenFailsTheCommand) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("p.ini"), "[floors]\nport5=55\n");
    // The mix is deliberate: text and JSON, commands that talk to the unit, offline ones, help,
    // and a dump into a file, which has only its closing message to print. The rule has to hold
    // for each of them.
    const std::vector<std::vector<std::string>> commands = {
        {"dump"},         {"dump", "-"},         {"--json", "dump"}, {"get", "floor", "3"},
        {"set", "floor", "3", "1"}, {"apply", dir.file("p.ini")}, {"--json", "get", "call"},
        {"encode", "get", "floor", "12"}, {"decode", "82 02 12 8F FF FF FF A0"}, {"--help"},
        {"dump", dir.file("d.ini")},
    };
    for (const auto& args : commands) {
        for (const bool closed : {false, true}) {
            SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : "") + (closed ? ", closed" : ", /dev/full"));
            // /dev/full opens normally, but each write to it fails with "No space left on device".
            // The failure therefore shows up only when output is really written out, possibly as
            // late as the final flush.
            const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            OutputFile file(fd);
            std::ostream out(&file);
            if (closed) {
                // Imitates a descriptor that was closed from the start: the buffer already carries
                // its error and the stream is already bad before the command begins. That is what
                // lets the app give up before it sends anything.
                file.fail(EBADF);
                out.setstate(std::ios::badbit);
            }
            output_ = &out;
            finishOutput_ = [&file] { return file.finish(); };
            line_.sent.clear();
            const Outcome o = run(args);
            EXPECT_EQ(o.status, kExitDeviceFailure);
            // The text differs with the cause, so this also shows that the first error's reason is
            // kept and reported, not a general failure.
            EXPECT_EQ(o.err, std::string("liftctl: could not write the output: ") +
                                 (closed ? "Bad file descriptor" : "No space left on device") + "\n");
            // Only the closed case promises an untouched line. With a full disk the failure is
            // noticed after the commands that use the unit have done their work.
            if (closed) {
                EXPECT_TRUE(line_.sent.empty());
            }
            // out and file end with this pass, so the pointer must not survive it. Clearing it
            // also keeps the hook, which refers to file, from being handed to a later run.
            output_ = nullptr;
        }
    }
    EXPECT_EQ(unit_.floor(5), "55");  // the apply itself went through; only its report was lost
}

// A profile whose lines end in a lone CR (as old Mac editors save them) is read line by line, and
// its layout is checked line by line too.
TEST_F(LiftctlAppTest, AProfileWithCrOnlyLineEndsIsReadAsLines) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("cr.ini"), "[settings]\rcall=up-down\r[floors]\rport5=55\r");
    const Outcome o = run({"apply", dir.file("cr.ini")});
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    EXPECT_EQ(unit_.floor(5), "55");
    test::writeFile(dir.file("twice.ini"), "[settings]\rcall=none\rCALL=down\r");
    const Outcome twice = run({"apply", dir.file("twice.ini")});
    EXPECT_EQ(twice.status, kExitUsage);
    EXPECT_NE(twice.err.find("line 3: key 'CALL' appears a second time in [settings] (first on line 2)"), std::string::npos)
        << twice.err;
}

// Control characters and bytes that are not UTF-8 in a file or port name are shown escaped
// (base/shown_name.h): a name can neither break an error line nor send the terminal an escape
// sequence.
TEST_F(LiftctlAppTest, ControlCharactersInNamesAreEscapedInMessages) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    // The name holds a line feed, an escape sequence that clears a screen, and a tab. All three
    // are legal in a file name on Linux, so the file can really be created below.
    const std::string odd = dir.file("a\nb\x1b[2J\t.ini");
    const Outcome missing = run({"apply", odd});
    // This run comes before the file exists, to get the message for an unreadable profile. After
    // it is written, the same name is tested in the message about a bad value.
    EXPECT_EQ(missing.err, "liftctl: cannot read the profile " + dir.file("a\\nb\\x1b[2J\\t.ini") +
                               ": No such file or directory\n");
    test::writeFile(odd, "[settings]\ncall=sometimes\n");
    const Outcome refused = run({"apply", odd});
    EXPECT_EQ(refused.err.rfind("liftctl: " + dir.file("a\\nb\\x1b[2J\\t.ini") + ": [settings] call: ", 0), 0u)
        << refused.err;
    const Outcome latin1 = run({"apply", dir.file("caf\xE9.ini")});
    EXPECT_EQ(latin1.err, "liftctl: cannot read the profile " + dir.file("caf\\xe9.ini") + ": No such file or directory\n");
    // A NUL in a value is shown, not where the line ends.
    test::writeFile(dir.file("nul.ini"), std::string("[settings]\ncall=no\0ne\n", 22));
    const Outcome nul = run({"apply", dir.file("nul.ini")});
    EXPECT_EQ(nul.status, kExitUsage);
    EXPECT_NE(nul.err.find("'no\\x00ne'"), std::string::npos) << nul.err;
    // If the text had been cut at the NUL, the rest of the message and its line feed would be
    // missing.
    EXPECT_EQ(nul.err.back(), '\n');
    openError_ = "cannot open it";
    const Outcome port = run({"--port", "/dev/tty\rUSB0", "get", "call"});
    EXPECT_EQ(port.err, "liftctl: /dev/tty\\rUSB0: cannot open it\n");
    // The line's own reason names the device: that sentence is shown escaped too.
    openError_ = "There is no device /dev/tty\x1b]0;x\x07USB0: check the port name.";
    const Outcome named = run({"--port", "/dev/tty\x1b]0;x\x07USB0", "get", "call"});
    // Because the reason already names the device, the message does not put it in front a second
    // time, unlike the run before.
    EXPECT_EQ(named.err, "liftctl: There is no device /dev/tty\\x1b]0;x\\x07USB0: check the port name.\n");
}

TEST_F(LiftctlAppTest, ApplyRefusesABadProfileBeforeSending) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    // docking=disabled comes first and is valid. That nothing is sent at all shows that the whole
    // profile is checked before the first value is written.
    test::writeFile(dir.file("bad.ini"), "[settings]\ndocking=disabled\nunlock1=5\n");
    const Outcome o = run({"apply", dir.file("bad.ini")});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find("bad.ini: [settings] unlock1: unlock1 '5' is not allowed"), std::string::npos) << o.err;
    EXPECT_TRUE(line_.sent.empty());
}

TEST_F(LiftctlAppTest, DumpAsJson) {
    ASSERT_EQ(run({"set", "floor", "2", "8"}).status, kExitSuccess);
    const Outcome o = run({"--json", "dump"});
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    // Only the start of the object is compared, which fixes the order of the first members without
    // repeating the whole profile.
    EXPECT_EQ(o.out.rfind("{\"command\":\"dump\",\"profile\":{\"settings\":{\"docking\":\"disabled\",", 0), 0u) << o.out;
    EXPECT_NE(o.out.find("\"floors\":{\"port1\":\"\",\"port2\":\"8\","), std::string::npos) << o.out;
    // The unit's function is still set-floor, so extension pairs are neither read nor mentioned,
    // not even as an empty object.
    EXPECT_EQ(o.out.find("extensions"), std::string::npos);
}

// A profile path that holds no readable profile: refused with the reason, before anything opens.
// Each row runs in a child that an alarm ends, as a FIFO once made apply wait forever.
TEST_F(LiftctlAppTest, ApplySaysWhyAFileCannotBeReadAsAProfile) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    test::writeFile(dir.file("huge.ini"), "[settings]\ncall=none\n");
    // Extends the file to 6,700,000 bytes without writing them; the limit is 4 x 1,048,576 =
    // 4,194,304. The valid start makes sure that size is the reason for the refusal, not the
    // content.
    ASSERT_EQ(::truncate(dir.file("huge.ini").c_str(), 6700000), 0);
    test::writeFile(dir.file("binary.ini"), "[settings]\ncall=\xFF\xFE\x80\n");
    // Explicit lengths keep the NUL bytes in. The first sample begins with a byte order mark, FF
    // FE; the second has none, so big-endian text must be recognised from the bytes of the text
    // itself.
    const std::string utf16le("\xFF\xFE[\0s\0]\0\n\0", 10), utf16be("\0[\0s\0]\0\n\0c\0=\0n", 14);
    test::writeFile(dir.file("utf16le.ini"), utf16le);
    test::writeFile(dir.file("utf16be.ini"), utf16be);
    const struct {
        std::string path;
        const char* reason;
    } rows[] = {
        {dir.file("folder"), "is a directory"},
        {dir.file("fifo.ini"), "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {dir.file("huge.ini"), "is larger than 4 MiB"},
        {dir.file("binary.ini"), "is neither UTF-8 nor GB18030 text"},
        {dir.file("utf16le.ini"), "is UTF-16LE text, not UTF-8 or GB18030: save it as UTF-8"},
        {dir.file("utf16be.ini"), "is UTF-16BE text, not UTF-8 or GB18030: save it as UTF-8"},
        {dir.file("none.ini"), "No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const test::ChildOutcome outcome = test::runInChild([&] {
            ::alarm(30);
            const Outcome o = run({"apply", row.path});
            const std::string expected = "liftctl: cannot read the profile " + row.path + ": " + row.reason + "\n";
            // opens_ is checked here because the count belongs to the child's run; the parent
            // would not see it change. Returning 0 is what reports success to the parent.
            if (o.status == kExitUsage && o.err == expected && o.out.empty() && opens_ == 0) return 0;
            // The parent learns only how the child ended, so the details of a mismatch are printed
            // here, where they are still known.
            std::fprintf(stderr, "status %d, error output: %s", o.status, o.err.c_str());
            return 1;
        });
        EXPECT_EQ(outcome, test::ChildOutcome::Passed) << test::describe(outcome);
    }
}

TEST_F(LiftctlAppTest, DumpKeepsWhatStandsAtThePath) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    // The unit is not changed in this test, so this one dump serves as the expected content for
    // the later ones.
    const std::string profile = run({"dump"}).out;

    // A symbolic link: its target gets the profile, the link stays.
    test::writeFile(dir.file("target.ini"), "old");
    // The link's target is relative and resolves against the link's own folder, not the working
    // directory.
    ASSERT_EQ(::symlink("target.ini", dir.file("link.ini").c_str()), 0);
    const Outcome linked = run({"dump", dir.file("link.ini")});
    EXPECT_EQ(linked.status, kExitSuccess) << linked.err;
    EXPECT_EQ(test::readFile(dir.file("target.ini")), profile);
    EXPECT_TRUE(isA(dir.file("link.ini"), S_IFLNK));

    // A device is written through: /dev/null stays /dev/null, and /dev/full says why it failed.
    ASSERT_EQ(::symlink("/dev/null", dir.file("null.ini").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/full", dir.file("full.ini").c_str()), 0);
    EXPECT_EQ(run({"dump", dir.file("null.ini")}).status, kExitSuccess);
    const Outcome full = run({"dump", dir.file("full.ini")});
    EXPECT_EQ(full.status, kExitDeviceFailure);
    EXPECT_EQ(full.err, "liftctl: cannot write the profile to " + dir.file("full.ini") + ": No space left on device\n");
    // Looks at the links and at the device itself. A dump that replaced its destination with a new
    // file would turn one of them into a regular file.
    EXPECT_TRUE(isA(dir.file("null.ini"), S_IFLNK) && isA(dir.file("full.ini"), S_IFLNK) && isA("/dev/null", S_IFCHR));

    // A FIFO nobody reads fails at once and stays a FIFO.
    ASSERT_EQ(::mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    // An ordinary blocking open for writing would wait here until a reader came, and this test
    // does not run in a child with an alarm, so it would hang instead of failing.
    const Outcome fifo = run({"dump", dir.file("fifo.ini")});
    EXPECT_EQ(fifo.status, kExitDeviceFailure);
    EXPECT_EQ(fifo.err, "liftctl: cannot write the profile to " + dir.file("fifo.ini") + ": is a FIFO that no process reads\n");
    EXPECT_TRUE(isA(dir.file("fifo.ini"), S_IFIFO));

    // A file with two names is not split into two files.
    test::writeFile(dir.file("one.ini"), "old");
    ASSERT_EQ(::link(dir.file("one.ini").c_str(), dir.file("two.ini").c_str()), 0);
    // Putting a new file in place of one.ini would leave two.ini with the old content under its
    // own name. The dump refuses, and the second name is read to confirm that the shared content
    // was not overwritten either.
    const Outcome hard = run({"dump", dir.file("one.ini")});
    EXPECT_EQ(hard.status, kExitDeviceFailure);
    EXPECT_EQ(hard.err, "liftctl: cannot write the profile to " + dir.file("one.ini") +
                            ": has 2 hard links, which replacing it would split: left as it is\n");
    EXPECT_EQ(test::readFile(dir.file("two.ini")), "old");

    // "-" is standard output, as no file is.
    const Outcome dash = run({"dump", "-"});
    EXPECT_EQ(dash.status, kExitSuccess);
    EXPECT_EQ(dash.out, profile);
    // A dump that took "-" for a path would leave a regular file of that name in the working
    // directory.
    EXPECT_FALSE(isA("-", S_IFREG));
}

TEST_F(LiftctlAppTest, JsonStaysValidForAFileNameThatIsNotUtf8) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.file("caf\xE9.ini");
    const Outcome o = run({"--json", "dump", file});
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    // The byte E9 alone is not UTF-8 and appears as the replacement character, while the file
    // itself is created under its real name. The 23 values are 7 settings and 16 floors.
    EXPECT_EQ(o.out, "{\"command\":\"dump\",\"file\":\"" + dir.file("caf\\ufffd.ini") + "\",\"values\":23,\"ok\":true}\n");
}

TEST_F(LiftctlAppTest, MonitorPrintsFramesAndGarbageUntilInterrupted) {
    // Eight bytes of a good frame, two stray bytes, then another good frame, all in one delivery.
    // The monitor must find the start of the second frame after the stray bytes and report those
    // on a line of their own.
    line_.arrive(hexBytes("63 02 12 BF FF F1 23 2A 01 02 63 0D 00 0F FF FF FF 1F"));
    // Has the length and form of a request, but the last byte should be A0, as in the frame used
    // further down. The monitor shows the bytes and does not interpret them.
    line_.arrive(hexBytes("82 02 12 8F FF FF FF A1"), 50);
    const Outcome o = run({"monitor"});
    EXPECT_EQ(o.status, kExitSuccess) << o.err;
    EXPECT_EQ(o.out,
              "63 02 12 BF FF F1 23 2A  answer to get floor 12: 123\n"
              "01 02  not a frame\n"
              "63 0D 00 0F FF FF FF 1F  answer to delete-all: done\n"
              "82 02 12 8F FF FF FF A1  not a frame\n");
    // The monitor only listens: not even garbage on the line makes it send something.
    EXPECT_TRUE(line_.sent.empty());

    line_.arrive(hexBytes("82 02 12 8F FF FF FF A0"));
    const Outcome json = run({"monitor", "--json"});
    // The time of day changes from run to run, so only its form is checked. regex_match must cover
    // the whole output, which also rules out a second line.
    EXPECT_TRUE(std::regex_match(json.out, std::regex("\\{\"command\":\"monitor\",\"time\":\"[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}\","
                                                      "\"frame\":\"82 02 12 8F FF FF FF A0\",\"kind\":\"request\","
                                                      "\"meaning\":\"request get floor 12\",\"ok\":true\\}\n")))
        << json.out;
}

// With --json a failure answers with one object too, beside its words on standard error: what a
// script reads is always one object a line with "command" and "ok".
TEST_F(LiftctlAppTest, JsonFailuresAnswerWithOneObjectAndTheirWords) {
    test::ScratchDir dir;
    const struct {
        std::vector<std::string> args;
        bool answering;
        std::string openError;
        std::string command;
        int status;
        // An extract that has to appear in both the error output and the JSON message. The unknown
        // command has no name worth repeating, so its object says "usage".
        std::string words;  // what standard error says, without "liftctl: "
    } rows[] = {
        {{"--json", "--retries", "0", "get", "floor", "1"}, false, "", "get", kExitDeviceFailure, "no answer"},
        {{"--json", "dump"}, true, "cannot open /dev/ttyFAKE: busy", "dump", kExitDeviceFailure, "busy"},
        {{"--json", "get", "floor", "99"}, true, "", "get", kExitUsage, "ports are 1 to 16"},
        {{"--json", "--port", "x", "frobnicate"}, true, "", "usage", kExitUsage, "unknown command"},
        {{"--json", "apply", dir.file("missing.ini")}, true, "", "apply", kExitUsage, "cannot read the profile"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        answering_ = row.answering;
        openError_ = row.openError;
        const Outcome o = run(row.args);
        EXPECT_EQ(o.status, row.status) << o.err;
        EXPECT_NE(o.err.find(row.words), std::string::npos) << o.err;
        const std::string head = "{\"command\":\"" + row.command + "\",\"ok\":false,\"error\":{\"status\":" +
                                 std::to_string(row.status) + ",\"message\":\"";
        EXPECT_EQ(o.out.rfind(head, 0), 0u) << o.out;
        EXPECT_NE(o.out.find(row.words), std::string::npos) << o.out;
        // The program's name in front belongs to the words for people; the JSON message carries
        // the bare reason.
        EXPECT_EQ(o.out.find("liftctl: "), std::string::npos) << o.out;
        // One line feed means one object: a failure halfway through must not leave a partial
        // result in front of the error object.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
    }
}

TEST_F(LiftctlAppTest, MonitorStopsWhenTheLineCloses) {
    line_.gone = true;
    const Outcome o = run({"monitor"});
    // A monitor ended by an interrupt succeeds, but one that loses its line reports a device
    // failure, so a script can tell the two apart.
    EXPECT_EQ(o.status, kExitDeviceFailure);
    EXPECT_NE(o.err.find("the line closed"), std::string::npos);
}

TEST_F(LiftctlAppTest, OfflineCommands) {
    // decode accepts bytes as separate arguments, with commas and 0x, with colons, or run
    // together, and several frames in one call. Eight readable bytes with a wrong checksum are
    // printed and fail with the device status. Text that does not give whole frames is a usage
    // error with no output: 15 digits, 14 digits (7 bytes) or a G.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;
    } rows[] = {
        {{"encode", "get", "floor", "12"}, kExitSuccess, "82 02 12 8F FF FF FF A0\n"},
        {{"encode", "set", "ext", "2", "5", "7", "--json"},
         kExitSuccess,
         "{\"command\":\"encode\",\"request\":\"set ext 2 5 7\",\"frame\":\"82 0B 14 9F FF FF F7 B7\",\"ok\":true}\n"},
        {{"decode", "82", "02", "12", "8F", "FF", "FF", "FF", "A0"},
         kExitSuccess,
         "82 02 12 8F FF FF FF A0  request get floor 12\n"},
        {{"decode", "0x82,0x02,0x12,0x8F,0xFF,0xFF,0xFF,0xA0"}, kExitSuccess, "82 02 12 8F FF FF FF A0  request get floor 12\n"},
        {{"decode", "8202128FFFFFFFA0", "63:05:FF:00:FF:FF:0D:11"},
         kExitSuccess,
         "82 02 12 8F FF FF FF A0  request get floor 12\n63 05 FF 00 FF FF 0D 11  answer to get unlock1: 60\n"},
        {{"decode", "8202128FFFFFFFA1"},
         kExitDeviceFailure,
         "82 02 12 8F FF FF FF A1  invalid: checksum 0xA1 should be 0xA0\n"},
        {{"decode", "--json", "8202128FFFFFFFA1"},
         kExitDeviceFailure,
         "{\"command\":\"decode\",\"frames\":[{\"frame\":\"82 02 12 8F FF FF FF A1\",\"kind\":\"invalid\",\"meaning\":"
         "\"invalid: checksum 0xA1 should be 0xA0\"}],\"ok\":false}\n"},
        {{"decode", "8202128FFFFFFFA"}, kExitUsage, ""},
        {{"decode", "8202128FFFFFFF"}, kExitUsage, ""},
        {{"decode", "82 02 12 8G FF FF FF A0"}, kExitUsage, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const Outcome o = run(row.args);
        EXPECT_EQ(o.status, row.status) << o.err;
        EXPECT_EQ(o.out, row.out);
    }
    // Encoding and decoding are pure computation, so they work on a machine with no port at all.
    EXPECT_EQ(opens_, 0);
}

// The version only when asked: --version and -V print it (as JSON with --json); no command's
// JSON output carries it.
TEST_F(LiftctlAppTest, VersionOnlyWhenAsked) {
    for (const char* option : {"--version", "-V"}) {
        const Outcome o = run({option});
        EXPECT_EQ(o.status, kExitSuccess);
        EXPECT_EQ(o.out, versionText("liftctl"));
        EXPECT_EQ(o.out.rfind("liftctl " + std::string(productVersion()), 0), 0u) << o.out;
    }
    const Outcome json = run({"--json", "--version"});
    EXPECT_EQ(json.out, "{\"command\":\"version\",\"program\":\"liftctl\",\"version\":\"" + std::string(productVersion()) +
                            "\",\"build\":\"" + buildName() + "\",\"ok\":true}\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--json", "get", "floor", "3"}, {"--json", "dump"}, {"--json", "encode", "get", "call"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, kExitSuccess) << o.err;
        // Searches for the bare word, so neither a version field nor a mention inside another
        // value gets through.
        EXPECT_EQ(o.out.find("version"), std::string::npos) << o.out;
    }
    // Of all the runs in this test only get and dump need the unit; the version requests and
    // encode open nothing.
    EXPECT_EQ(opens_, 2);
}

// An unplugged device names itself once, before the reason.
TEST_F(LiftctlAppTest, ALineThatGoesAwayNamesTheDeviceOnce) {
    // The line is already gone when the command starts, so the very first exchange fails. The
    // expected text has the device once, although both the line and the command could name it.
    line_.gone = true;
    const Outcome o = run({"get", "floor", "1"});
    EXPECT_EQ(o.status, kExitDeviceFailure);
    EXPECT_EQ(o.err, "liftctl: /dev/ttyFAKE: the line closed (is the device still there?)\n");
}

TEST_F(LiftctlAppTest, HelpExplainsEveryCommandWithExamples) {
    const Outcome overview = run({"--help"});
    EXPECT_EQ(overview.status, kExitSuccess);
    EXPECT_EQ(overview.out.rfind("Usage: liftctl [--port DEV]", 0), 0u);
    // Every exit status the program gives, 130 (an interrupted apply) too.
    EXPECT_NE(overview.out.find("130"), std::string::npos);
    for (const char* command :
         {"get", "set", "delete", "delete-all", "dump", "apply", "monitor", "encode", "decode", "ports"}) {
        SCOPED_TRACE(command);
        // "help get" and "get --help" must give the same text, so there is one source of help for
        // each command.
        EXPECT_EQ(run({"help", command}).out, run({command, "--help"}).out);
        EXPECT_NE(overview.out.find(command), std::string::npos);
        const Outcome o = run({command, "--help"});
        EXPECT_EQ(o.status, kExitSuccess);
        EXPECT_EQ(o.out.rfind(std::string("Usage: liftctl ") + command, 0), 0u) << o.out;
        EXPECT_NE(o.out.find("Example"), std::string::npos);
    }
    // Help has to work without a unit, even for commands that would otherwise open the port.
    EXPECT_EQ(opens_, 0);
}

}  // namespace
}  // namespace liftdesk
