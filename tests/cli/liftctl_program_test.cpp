// The liftctl program against the liftdesk-sim program over a pseudo-terminal, as a technician's
// script runs them: each command, a whole unit copied through a profile, time-outs and retries
// against the unit's faults, and refused command lines that leave the line untouched.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <regex>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/hex.h"
#include "tests/support/liftctl_fixture.h"
#include "tests/support/network_unit.h"
#include "tests/support/pty_pair.h"

namespace liftdesk {
namespace {

using test::ChildProcess;
using test::Finished;
using test::readFile;

// One simulated unit, serving from start to the end of the test.
class Unit {
public:
    Unit(const test::ScratchDir& dir, const std::string& name, std::vector<std::string> options = {})
        : link_(dir.file(name)), out_(dir.file(name + ".out")), log_(dir.file(name + ".log")) {
        std::vector<std::string> argv = {LIFTDESK_SIM_PATH, "--link", link_, "--verbose"};
        argv.insert(argv.end(), options.begin(), options.end());
        ready_ = process_.start(argv, out_, log_) && test::waitForText(out_, "ready " + link_ + "\n");
    }
    ~Unit() {
        process_.signal(SIGTERM);
        process_.wait();
    }

    bool ready() const { return ready_; }
    const std::string& link() const { return link_; }
    std::string log() const { return readFile(log_); }
    const std::string& logPath() const { return log_; }
    // Requests the unit has read so far.
    int requests() const { return requestsLogged(log(), std::string::npos); }
    // Every request sent to the unit before this call, once it has read them all (-1 when it did
    // not): a mark sent after them is read after them, so the requests logged before the mark are
    // all there were, however long the unit took to read them.
    int requestsSentSoFar() const {
        constexpr const char* kMark = "82 01 03 BF FF F1 23 DA";  // set floor 3 to 123
        test::PtyClient marker(link_);
        if (!marker.ok() || !marker.send(std::string(kMark))) return -1;
        const std::string logged = std::string("<- ") + kMark;
        if (!test::waitForText(log_, logged)) return -1;
        const std::string text = log();
        return requestsLogged(text, text.find(logged));
    }

private:
    // The requests in the unit's log `text` before `end`.
    static int requestsLogged(const std::string& text, std::size_t end) {
        int n = 0;
        for (std::size_t at = text.find("<- "); at < end; at = text.find("<- ", at + 3)) ++n;
        return n;
    }

    std::string link_, out_, log_;
    ChildProcess process_;
    bool ready_ = false;
};

class LiftctlProgram : public test::LiftctlFixture {
protected:
    Finished on(const Unit& unit, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", unit.link()});
        return liftctl(args);
    }

    // A first liftctl holds the port, waiting for an answer the silent unit never gives.
    void holdWithAnotherLiftctl(const Unit& unit, ChildProcess& first) {
        ASSERT_TRUE(first.start({LIFTCTL_PATH, "--port", unit.link(), "--timeout", "60000", "get", "floor", "1"},
                                dir_.file("first.out"), dir_.file("first.err")));
        ASSERT_TRUE(test::waitForText(unit.logPath(), "<- ")) << unit.log();
    }
};

TEST_F(LiftctlProgram, EachDeviceCommand) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready()) << unit.log();
    const struct {
        std::vector<std::string> args;
        const char* out;
    } steps[] = {
        {{"set", "floor", "12", "123"}, "set floor 12 123: done\n"},
        {{"get", "floor", "12"}, "123\n"},
        {{"delete", "floor", "12"}, "delete floor 12: done\n"},
        {{"get", "floor", "12"}, "\n"},
        {{"set", "docking", "analog-dry-contact"}, "set docking analog-dry-contact: done\n"},
        {{"get", "docking"}, "analog-dry-contact\n"},
        {{"set", "system", "2"}, "set system digital: done\n"},
        {{"get", "system"}, "digital\n"},
        {{"set", "card", "auto"}, "set card auto: done\n"},
        {{"get", "card"}, "auto\n"},
        {{"set", "unlock1", "1200"}, "set unlock1 1200: done\n"},
        {{"get", "unlock1"}, "1200\n"},
        {{"set", "unlock2", "30"}, "set unlock2 30: done\n"},
        {{"get", "unlock2"}, "30\n"},
        {{"set", "call", "up-down"}, "set call up-down: done\n"},
        {{"get", "call"}, "up-down\n"},
        {{"set", "function", "ext-setting"}, "set function ext-setting: done\n"},
        {{"get", "function"}, "ext-setting\n"},
        {{"set", "ext", "16", "16", "54321"}, "set ext 16 16 54321: done\n"},
        {{"get", "ext", "16", "16"}, "54321\n"},
        {{"delete", "ext", "16", "16"}, "delete ext 16 16: done\n"},
        {{"get", "ext", "16", "16"}, "\n"},
        {{"set", "floor", "1", "7"}, "set floor 1 7: done\n"},
        {{"delete-all", "--yes"}, "delete-all: done\n"},
        {{"get", "floor", "1"}, "\n"},
        {{"--json", "get", "docking"}, "{\"command\":\"get\",\"request\":\"get docking\",\"value\":\"analog-dry-contact\",\"ok\":true}\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.args));
        const Finished r = on(unit, step.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, step.out);
        EXPECT_EQ(r.err, "");
    }
    // Each command was one request: nothing was repeated on a healthy line.
    EXPECT_EQ(unit.requests(), static_cast<int>(std::size(steps)));

    // The port may come from the environment instead.
    const Finished fromEnv = liftctl({"get", "call"}, {{"LIFTDESK_PORT", unit.link()}});
    EXPECT_EQ(fromEnv.status, 0) << fromEnv.err;
    EXPECT_EQ(fromEnv.out, "up-down\n");
}

TEST_F(LiftctlProgram, DumpApplyIntoAFreshUnitAndDumpAgainIsIdentical) {
    Unit a(dir_, "ttyA");
    Unit b(dir_, "ttyB");
    ASSERT_TRUE(a.ready() && b.ready());
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"set", "docking", "4"}, {"set", "card", "2"}, {"set", "unlock1", "95"}, {"set", "unlock2", "600"},
             {"set", "call", "2"}, {"set", "floor", "1", "1"}, {"set", "floor", "9", "00"}, {"set", "floor", "10", "12345"},
             {"set", "floor", "16", "99"}, {"set", "function", "ext-setting"}, {"set", "ext", "1", "16", "3"},
             {"set", "ext", "9", "2", "4567"}})
        ASSERT_EQ(on(a, args).status, 0);

    const std::string first = dir_.file("a.ini"), second = dir_.file("b.ini");
    const Finished dumpA = on(a, {"dump", first});
    ASSERT_EQ(dumpA.status, 0) << dumpA.err;
    const Finished apply = on(b, {"apply", first});
    ASSERT_EQ(apply.status, 0) << apply.err;
    EXPECT_EQ(apply.out.rfind("applied " + first + ": ", 0), 0u) << apply.out;
    const Finished dumpB = on(b, {"dump", second});
    ASSERT_EQ(dumpB.status, 0) << dumpB.err;

    const std::string profile = readFile(first);
    EXPECT_EQ(readFile(second), profile);
    EXPECT_NE(profile.find("docking=digital-dry-contact\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("port9=00\n"), std::string::npos);
    EXPECT_NE(profile.find("[extensions]\nid1.port16=3\nid9.port2=4567\n"), std::string::npos);

    // The same dump on standard output.
    const Finished toStdout = on(b, {"dump"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.out, profile);
}

TEST_F(LiftctlProgram, ApplyReportsADifferenceWithStatusOne) {
    // A silent unit still takes what it is sent, but never confirms: apply must fail, not pretend.
    Unit unit(dir_, "ttyUnit", {"--silent"});
    ASSERT_TRUE(unit.ready());
    test::writeFile(dir_.file("p.ini"), "[floors]\nport1=5\n");
    const Finished r = on(unit, {"--timeout", "30", "--retries", "0", "apply", dir_.file("p.ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no answer to 'set floor 1 5'"), std::string::npos) << r.err;
}

// Each count is what liftctl promises for the unit's fault, whatever the machine's speed: a silent
// unit or a spoiled answer costs an attempt (a spoiled answer never ends a wait, so those rows wait
// liftctl's default 500 ms, which any answer that does come fits in); a held answer leaves only
// with the next request, so the first attempt always times out and the second always takes it;
// whole answers end the wait at once, so those rows wait up to 10 s at no cost.
TEST_F(LiftctlProgram, TimesOutAndRetriesAgainstFaultyUnits) {
    const struct {
        const char* name;
        std::vector<std::string> simOptions;
        std::vector<std::string> args;
        int status;
        int requests;          // what the unit read: the first attempt and every retry
        const char* expected;  // on standard output when it worked, in the error otherwise
    } rows[] = {
        {"silent", {"--silent"}, {"--timeout", "40", "get", "floor", "1"}, 1, 3,
         "no answer to 'get floor 1' after 3 attempts of 40 ms"},
        {"silent, no retries", {"--silent"}, {"--timeout", "40", "--retries", "0", "get", "card"}, 1, 1,
         "no answer to 'get card' after 1 attempt of 40 ms"},
        {"every answer corrupt", {"--corrupt-every", "1"}, {"--timeout", "500", "--retries", "1", "get", "call"}, 1, 2,
         "16 byte(s) that formed no valid frame"},
        {"every second answer corrupt", {"--corrupt-every", "2"}, {"--timeout", "500", "--retries", "1", "dump"}, 0,
         23 + 22, "[settings]\n"},
        {"late answers", {"--hold-answers", "1"}, {"--timeout", "500", "--retries", "2", "get", "unlock1"}, 0, 2, "60\n"},
        {"noise before answers", {"--noise", "9"}, {"--timeout", "10000", "get", "docking"}, 0, 1, "disabled\n"},
        {"answers in two parts", {"--split-ms", "20"}, {"--timeout", "10000", "get", "system"}, 0, 1, "analog\n"},
    };
    int serial = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Unit unit(dir_, "ttyFaulty" + std::to_string(++serial), row.simOptions);
        ASSERT_TRUE(unit.ready()) << unit.log();
        const Finished r = on(unit, row.args);
        EXPECT_EQ(r.status, row.status) << r.err;
        if (row.status == 0) {
            EXPECT_NE(r.out.find(row.expected), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind("liftctl: " + unit.link() + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(row.expected), std::string::npos) << r.err;
        }
        EXPECT_EQ(unit.requestsSentSoFar(), row.requests) << unit.log();
    }
}

TEST_F(LiftctlProgram, RefusesBadInputBeforeSendingAnything) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready());
    test::writeFile(dir_.file("bad.ini"), "[floors]\nport17=1\n");
    test::writeFile(dir_.file("unclosed.ini"), "[settings\nunlock1=300\n");
    test::writeFile(dir_.file("twice.ini"), "[settings]\ncall=none\nCALL=up-down\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"get", "floor", "17"}, "ports are 1 to 16"},
        {{"set", "floor", "1", "123456"}, "a floor is 1 to 5 digits"},
        {{"get", "ext", "0", "1"}, "IDs are 1 to 16"},
        {{"set", "unlock1", "1201"}, "unlock1 is 15 to 1200 seconds"},
        {{"set", "unlock2", "29"}, "unlock2 is 30 to 1200 seconds"},
        {{"get", "speed"}, "unknown setting 'speed'"},
        {{"set", "call", "sideways"}, "use none, down or up-down"},
        {{"delete", "card"}, "only floors can be deleted"},
        {{"delete-all"}, "add --yes to confirm"},
        {{"get", "floor"}, "missing arguments"},
        {{"get", "floor", "1", "2"}, "too many arguments"},
        {{"reboot"}, "unknown command 'reboot'"},
        {{"--timeout", "0", "get", "floor", "1"}, "--timeout '0' is not allowed"},
        {{"--retries", "-1", "get", "floor", "1"}, "--retries '-1' is not allowed"},
        {{"--baud", "x", "get", "floor", "1"}, "--baud 'x' is not allowed"},
        {{"--verbose", "get", "floor", "1"}, "unknown option '--verbose'"},
        {{"apply", dir_.file("bad.ini")}, "[floors] port17: unknown key"},
        {{"apply", dir_.file("unclosed.ini")}, "unclosed.ini: line 1: '[settings' has no closing ']'"},
        {{"apply", dir_.file("twice.ini")}, "twice.ini: line 3: key 'CALL' appears a second time in [settings]"},
        {{"apply", dir_.file("missing.ini")}, "cannot read the profile"},
        {{"decode", "82 02"}, "2 bytes given: a frame is 8 bytes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const Finished r = on(unit, row.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    }
    const Finished noPort = liftctl({"get", "floor", "1"});
    EXPECT_EQ(noPort.status, 2);
    EXPECT_NE(noPort.err.find("LIFTDESK_PORT"), std::string::npos);
    EXPECT_EQ(unit.requests(), 0) << unit.log();

    // A device that cannot be opened is a device failure, not a usage error.
    const Finished missing = liftctl({"--port", dir_.file("no-such-tty"), "get", "floor", "1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("liftctl: ", 0), 0u) << missing.err;
    EXPECT_EQ(test::occurrences(missing.err, dir_.file("no-such-tty")), 1) << missing.err;
}

TEST_F(LiftctlProgram, MonitorPrintsWhatArrivesUntilInterrupted) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);  // liftctl opens the terminal side itself

    const std::string out = dir_.file("monitor.out"), err = dir_.file("monitor.err");
    ChildProcess monitor;
    ASSERT_TRUE(monitor.start({LIFTCTL_PATH, "--port", name, "monitor"}, out, err));
    // The terminal side is set up once liftctl has it open; bytes written before may be flushed.
    std::vector<std::uint8_t> bytes = test::hexBytes("63 02 12 BF FF F1 23 2A 55 63 0D 00 0F FF FF FF 1F");
    bool seen = false;
    for (int attempt = 0; attempt < 200 && !seen; ++attempt) {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        seen = test::waitForText(out, "answer to delete-all: done\n", std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(seen) << readFile(err);
    monitor.signal(SIGINT);
    EXPECT_EQ(monitor.wait(), 0) << readFile(err);
    ::close(master);
    EXPECT_NE(readFile(out).find("63 02 12 BF FF F1 23 2A  answer to get floor 12: 123\n"), std::string::npos)
        << readFile(out);
}

TEST_F(LiftctlProgram, AnInterruptStopsADumpWithoutLeavingAFile) {
    Unit unit(dir_, "ttyUnit", {"--silent"});
    ASSERT_TRUE(unit.ready());
    const std::string profile = dir_.file("never.ini");
    ChildProcess dump;
    ASSERT_TRUE(dump.start({LIFTCTL_PATH, "--port", unit.link(), "--timeout", "60000", "dump", profile},
                           dir_.file("dump.out"), dir_.file("dump.err")));
    ASSERT_TRUE(test::waitForText(dir_.file("ttyUnit.log"), "<- ")) << unit.log();
    dump.signal(SIGINT);
    EXPECT_EQ(dump.wait(), 128 + SIGINT);
    EXPECT_FALSE(std::ifstream(profile).good());
}

TEST_F(LiftctlProgram, AnInterruptStopsAnApplyAndSaysWhatItWrote) {
    Unit unit(dir_, "ttyUnit", {"--silent"});
    ASSERT_TRUE(unit.ready());
    test::writeFile(dir_.file("p.ini"), "[floors]\nport1=5\nport2=6\n");
    ChildProcess apply;
    ASSERT_TRUE(apply.start({LIFTCTL_PATH, "--port", unit.link(), "--timeout", "60000", "apply", dir_.file("p.ini")},
                            dir_.file("apply.out"), dir_.file("apply.err")));
    ASSERT_TRUE(test::waitForText(dir_.file("ttyUnit.log"), "<- ")) << unit.log();
    apply.signal(SIGINT);
    EXPECT_EQ(apply.wait(), 128 + SIGINT);
    const std::string err = readFile(dir_.file("apply.err"));
    EXPECT_NE(err.find("interrupted while waiting for the answer to 'set floor 1 5'"), std::string::npos) << err;
    EXPECT_NE(err.find("liftctl: apply stopped after writing 0 of 2 values; 'set floor 1 5' was in flight"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("running apply again completes the profile"), std::string::npos) << err;
    EXPECT_EQ(unit.requests(), 1) << unit.log();
}

// Whether the process sleeps in poll(): on a line whose output is suspended, liftctl's first
// request waits there for the line to take it (every wait before it polls without waiting).
bool sleepsInPoll(pid_t pid) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(syscall >> number)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

// Ctrl-C ends an apply whose line takes nothing (output suspended with TCOOFF, as flow control
// holds it) at once: status 130, the request shown once in the trace (not once per retry of the
// 3 s write wait), cut short by the interrupt rather than by the write limit, and said to be unsent.
TEST_F(LiftctlProgram, AnInterruptStopsAnApplyOnAStalledLine) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Suspended on the side liftctl writes to; its open and line settings leave it suspended.
    ASSERT_EQ(::tcflow(slave, TCOOFF), 0);
    ::close(slave);
    test::writeFile(dir_.file("one.ini"), "[floors]\nport1=5\n");
    const std::string err = dir_.file("apply.err");
    ChildProcess apply;
    ASSERT_TRUE(apply.start({LIFTCTL_PATH, "--port", name, "--retries", "10", "--trace", "apply", "--yes", dir_.file("one.ini")},
                            dir_.file("apply.out"), err));
    ASSERT_TRUE(test::eventually([&] { return sleepsInPoll(apply.pid()); })) << readFile(err);
    apply.signal(SIGINT);
    ASSERT_TRUE(apply.endsWithin()) << readFile(err);
    EXPECT_EQ(apply.wait(), 128 + SIGINT) << readFile(err);
    ::close(master);
    const std::string trace = readFile(err);
    EXPECT_EQ(test::occurrences(trace, " -> "), 1) << trace;
    // Cut short by the interrupt, not ended by the line's write limit.
    EXPECT_NE(trace.find("request set floor 1 5 (not sent: interrupted while the line took nothing)\n"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("liftctl: " + std::string(name) + ": interrupted while waiting for the line to take 'set floor 1 5'\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("apply stopped after writing 0 of 1 values; 'set floor 1 5' was not sent;"), std::string::npos)
        << trace;
}

// A second liftctl on a busy port names the first (which holds the lock), not the simulated unit
// that holds the terminal side open too.
TEST_F(LiftctlProgram, ABusyPortNamesTheProgramHoldingIt) {
    Unit unit(dir_, "ttyUnit", {"--silent"});
    ASSERT_TRUE(unit.ready());
    ChildProcess first;
    ASSERT_NO_FATAL_FAILURE(holdWithAnotherLiftctl(unit, first));
    const Finished second = on(unit, {"get", "floor", "2"});
    first.signal(SIGTERM);
    first.wait();
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("is in use by another program: liftctl (pid "), std::string::npos) << second.err;
}

// A unit at 19200 is found there, with only queries, and its state file stays byte for byte as it
// was; a silent unit beside it is reported as such.
TEST_F(LiftctlProgram, FindsAUnitAtAnotherSpeedAndLeavesItAsItWas) {
    const std::string state = dir_.file("unit.ini");
    Unit unit(dir_, "ttyUnit", {"--unit-speed", "19200", "--state", state});
    Unit silent(dir_, "ttySilent", {"--silent"});
    ASSERT_TRUE(unit.ready() && silent.ready()) << unit.log() << silent.log();
    // At the default speed the unit hears nothing it understands.
    EXPECT_EQ(on(unit, {"--timeout", "100", "--retries", "0", "get", "function"}).status, 1);
    const Finished set = on(unit, {"--baud", "19200", "set", "function", "ext-setting"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string before = readFile(state);
    const int requestsBefore = unit.requests();

    const Finished found = liftctl({"--port", unit.link(), "--port", silent.link(), "--timeout", "1000", "find"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, unit.link() + "  19200  unit answers (port function: ext-setting)\n" + silent.link() +
                             "  no answer\n");
    EXPECT_EQ(readFile(state), before);
    // Heard at 19200 only, after 9600, 1200 and 4800 went by garbled; and only the query.
    EXPECT_EQ(unit.requests(), requestsBefore + 1);
    const std::string log = unit.log();
    EXPECT_NE(log.find("at a wrong speed"), std::string::npos) << log;
    const std::string lastRequest = log.substr(log.rfind("<- "));
    EXPECT_NE(lastRequest.find(", query"), std::string::npos) << lastRequest;
    // The silent unit was asked only.
    const std::string silentLog = silent.log();
    EXPECT_GE(silent.requests(), 1) << silentLog;
    EXPECT_EQ(silentLog.find(", set "), std::string::npos) << silentLog;

    const Finished json = liftctl({"--json", "--speeds", "19200", "--port", unit.link(), "find"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "{\"command\":\"find\",\"port\":\"" + unit.link() +
                            "\",\"result\":\"answers\",\"speed\":19200,\"function\":\"ext-setting\",\"ok\":true}\n");
    EXPECT_EQ(readFile(state), before);
}

TEST_F(LiftctlProgram, FindReportsABusyPortWithItsHolderAndFailsWhenNothingAnswers) {
    Unit unit(dir_, "ttyUnit", {"--silent"});
    ASSERT_TRUE(unit.ready());
    ChildProcess first;
    ASSERT_NO_FATAL_FAILURE(holdWithAnotherLiftctl(unit, first));
    const Finished found = liftctl({"--port", unit.link(), "find"});
    first.signal(SIGTERM);
    first.wait();
    EXPECT_EQ(found.status, 1);
    EXPECT_TRUE(std::regex_match(found.out, std::regex(unit.link() + "  busy: liftctl \\(pid [0-9]+\\)\n"))) << found.out;
    EXPECT_EQ(unit.requests(), 1) << "only the holder's own request";
}

// A program that has the port open without any lock (here one that never reads it) is looked for
// by a command that only asks the unit once no answer came, and then named: it may have taken the
// answers. A command that writes refuses such a port before sending anything.
TEST_F(LiftctlProgram, AProgramSharingThePortIsNamedWhenItCanMatter) {
    Unit unit(dir_, "ttyUnit");
    Unit silent(dir_, "ttySilent", {"--silent"});
    ASSERT_TRUE(unit.ready() && silent.ready());
    ChildProcess unitSharer({"/bin/sh", "-c", "exec sleep 600 <\"$0\"", unit.link()});
    ChildProcess silentSharer({"/bin/sh", "-c", "exec sleep 600 <\"$0\"", silent.link()});
    // Each has the port as its input once the shell has made way for sleep.
    const auto holds = [](const ChildProcess& sharer, const std::string& link) {
        char target[PATH_MAX] = {};
        char device[PATH_MAX] = {};
        const std::string input = "/proc/" + std::to_string(sharer.pid()) + "/fd/0";
        return ::realpath(input.c_str(), target) && ::realpath(link.c_str(), device) &&
               std::string(target) == device && readFile("/proc/" + std::to_string(sharer.pid()) + "/comm") == "sleep\n";
    };
    ASSERT_TRUE(test::eventually([&] { return holds(unitSharer, unit.link()) && holds(silentSharer, silent.link()); }));

    const Finished got = liftctl({"--port", unit.link(), "get", "floor", "12"});
    EXPECT_EQ(got.status, 0) << got.err;
    const Finished dumped = liftctl({"--port", unit.link(), "dump"});
    EXPECT_EQ(dumped.status, 0) << dumped.err;

    const Finished set = liftctl({"--port", unit.link(), "set", "floor", "12", "5"});
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("is in use by another program: sleep (pid " + std::to_string(unitSharer.pid()) + ")"),
              std::string::npos)
        << set.err;
    EXPECT_EQ(liftctl({"--port", unit.link(), "get", "floor", "12"}).out, "\n") << "nothing was written";

    const Finished unanswered = liftctl({"--port", silent.link(), "--timeout", "50", "--retries", "0", "get", "floor", "12"});
    EXPECT_EQ(unanswered.status, 1);
    EXPECT_NE(unanswered.err.find("no answer to 'get floor 12' after 1 attempt of 50 ms; sleep (pid " +
                                  std::to_string(silentSharer.pid()) +
                                  ") has the port open (without a lock) and may have taken the answers"),
              std::string::npos)
        << unanswered.err;
}

// A building of units on adapters and behind a converter, one missing and one busy: each is said
// for itself, the record is written, and nothing is written to any unit.
TEST_F(LiftctlProgram, ASiteOfUnitsIsReadAtOnceEachSaidForItself) {
    Unit lobby(dir_, "ttyLobby");
    Unit busy(dir_, "ttyBusy", {"--silent"});  // its holder waits for an answer that never comes
    test::NetworkUnit roof(dir_, "roof");
    ASSERT_TRUE(lobby.ready() && busy.ready() && !roof.name().empty());
    ASSERT_EQ(liftctl({"--port", lobby.link(), "dump", dir_.file("lobby.ini")}).status, 0);
    ASSERT_EQ(liftctl({"--port", roof.name(), "dump", dir_.file("roof.ini")}).status, 0);
    ASSERT_EQ(liftctl({"--port", roof.name(), "set", "floor", "3", "7"}).status, 0);
    ChildProcess holder;
    ASSERT_NO_FATAL_FAILURE(holdWithAnotherLiftctl(busy, holder));
    test::writeFile(dir_.file("tower.ini"), "[Site]\nName=Tower A\nTechnician=李伟\n"
                                            "[Unit Lobby]\nPort=" + lobby.link() + "\nProfile=lobby.ini\n"
                                            "[Unit Roof]\nPort=" + roof.name() + "\nProfile=roof.ini\nLocation=屋顶\n"
                                            "[Unit Busy]\nPort=" + busy.link() + "\n"
                                            "[Unit Gone]\nPort=" + dir_.file("ttyGone") + "\n");
    const int lobbyRequests = lobby.requests();

    const Finished status = liftctl({"--timeout", "200", "site", "status", dir_.file("tower.ini")});
    holder.signal(SIGTERM);
    holder.wait();
    EXPECT_EQ(status.status, 1) << status.err;
    EXPECT_EQ(status.err, "");
    EXPECT_NE(status.out.find("Lobby (" + lobby.link() + "): answers, matches lobby.ini\n"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("Roof (" + roof.name() +
                              "): answers, differs from roof.ini in 1 value: [floors] port3 is 7 (the profile: no floor)\n"),
              std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("Busy (" + busy.link() + "): " + busy.link() + " is in use by another program: liftctl (pid "),
              std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("Gone (" + dir_.file("ttyGone") + "): "), std::string::npos) << status.out;
    EXPECT_EQ(test::occurrences(status.out, "\n"), 4) << status.out;
    EXPECT_EQ(lobby.log().find(", set "), std::string::npos) << "queries only";
    EXPECT_EQ(lobby.requests() - lobbyRequests, 23) << "the whole unit, once";

    const Finished report = liftctl({"--timeout", "200", "site", "report", dir_.file("tower.ini"), "-o", dir_.file("r.html")});
    EXPECT_EQ(report.status, 1) << "two units did not answer";
    EXPECT_EQ(report.out, "wrote the record of 4 units (2 answered) to " + dir_.file("r.html") + "\n");
    const std::string html = readFile(dir_.file("r.html"));
    EXPECT_NE(html.find("<td>李伟</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>屋顶</td>"), std::string::npos);

    const Finished dumped = liftctl({"site", "dump", dir_.file("tower.ini"), dir_.path()});
    EXPECT_EQ(dumped.status, 1) << dumped.out;
    EXPECT_EQ(readFile(dir_.file("Lobby.ini")), readFile(dir_.file("lobby.ini")));
}

// A pseudo-terminal that is the controlling terminal of a session (another window's shell) is no
// serial port: find skips it without writing a byte.
TEST_F(LiftctlProgram, FindSkipsATerminalInUse) {
    int controller = -1, terminal = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&controller, &terminal, name, nullptr, nullptr), 0);
    ::close(terminal);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t session = ::fork();
    ASSERT_GE(session, 0);
    if (session == 0) {
        ::setsid();
        const int fd = ::open(name, O_RDWR);  // a session leader's first terminal becomes its own
        ::ioctl(fd, TIOCSCTTY, 0);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const Finished found = liftctl({"--port", name, "--timeout", "50", "find"});
    pollfd p{controller, POLLIN, 0};
    const int written = ::poll(&p, 1, 0);
    ::kill(session, SIGKILL);
    ::waitpid(session, nullptr, 0);
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out, std::string(name) + "  skipped: a terminal, not a serial port\n");
    EXPECT_EQ(written, 0) << "nothing was written to the terminal";
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(controller);
}

// A port named with an escape sequence and a newline is shown escaped on its line of find's
// report, as in every message: one line per port, no byte of the sequence on the terminal.
TEST_F(LiftctlProgram, FindShowsAnOddPortNameEscaped) {
    const std::string odd = dir_.file("tty\x1b[2J\nUSB0");
    const Finished found = liftctl({"--port", odd, "--timeout", "50", "find"});
    EXPECT_EQ(found.status, 1) << found.describe();
    EXPECT_EQ(found.out.rfind(dir_.file("tty\\x1b[2J\\nUSB0") + "  ", 0), 0u) << found.out;
    EXPECT_EQ(test::occurrences(found.out, "\n"), 1) << found.out;
    EXPECT_EQ(found.out.find('\x1b'), std::string::npos) << found.out;
}

// The system calls of one liftctl run under `strace -f`: how many, how many of them the look for
// programs holding the port made (the walk over every process's descriptor list), and how often
// that walk opened each process's list.
struct SyscallCount {
    int total = 0;
    int walk = 0;
    int mostOpensOfOneProcess = 0;
    std::map<std::string, int> deviceOpens;  // device path given: its opens
};

SyscallCount countSyscalls(const std::string& traceText, const std::vector<std::string>& devices) {
    SyscallCount count;
    std::map<std::string, int> processListOpens;
    std::set<std::string> walkDescriptors;  // "PID:FD" of an open descriptor list
    const std::regex listOpened(R"(^openat\([^,]+, "(?:/proc/)?([0-9]+)/fd", [^)]*\) = ([0-9]+))");
    const std::regex onDescriptor(R"(^(getdents64|newfstatat|close)\(([0-9]+)[,)])");
    std::istringstream lines(traceText);
    for (std::string line; std::getline(lines, line);) {
        // "PID call(...) = result"; a call split by another thread's is counted at its start.
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string pid = line.substr(0, blank);
        const std::string call = line.substr(line.find_first_not_of(' ', blank));
        if (call.rfind("<...", 0) == 0 || call.rfind("+++", 0) == 0 || call.rfind("---", 0) == 0) continue;
        ++count.total;
        std::smatch match;
        if (std::regex_search(call, match, listOpened)) {
            ++count.walk;
            count.mostOpensOfOneProcess = std::max(count.mostOpensOfOneProcess, ++processListOpens[match[1]]);
            walkDescriptors.insert(pid + ":" + match[2].str());
            continue;
        }
        if (std::regex_search(call, match, onDescriptor) && walkDescriptors.count(pid + ":" + match[2].str())) {
            ++count.walk;
            if (match[1] == "close") walkDescriptors.erase(pid + ":" + match[2].str());
            continue;
        }
        for (const std::string& device : devices)
            if (call.rfind("openat(AT_FDCWD, \"" + device + "\"", 0) == 0) ++count.deviceOpens[device];
    }
    return count;
}

// A guard on the cost of opening a port: one `get` on a pseudo-terminal that answers makes a
// bounded number of system calls, whatever the processes on the machine: it does not look at /proc
// for programs that hold the port without a lock (that look waits until an answer fails). A find
// over two ports at six speeds opens each port once and reads each process's descriptor list at
// most once (one look for the search).
TEST_F(LiftctlProgram, OpeningAPortCostsOneLookAtEachProcessAndABoundedRest) {
#ifdef LIFTDESK_SANITIZED
    GTEST_SKIP() << "a sanitizer's runtime makes system calls of its own";
#endif
    const std::string strace = test::findProgram("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (make deps installs it)";
    Unit unit(dir_, "ttyUnit");
    Unit silent(dir_, "ttySilent", {"--silent"});
    ASSERT_TRUE(unit.ready() && silent.ready());
    const std::string trace = dir_.file("get.strace");
    const Finished got = test::runProgram(test::ProgramStart(
        {strace, "-f", "-o", trace, LIFTCTL_PATH, "--port", unit.link(), "get", "floor", "12"}, "",
        {{"LIFTDESK_PORT", std::nullopt}}));
    if (got.status != 0 && got.err.find("ptrace") != std::string::npos) GTEST_SKIP() << "strace cannot trace here: " << got.err;
    ASSERT_EQ(got.status, 0) << got.err;
    SyscallCount get = countSyscalls(readFile(trace), {unit.link()});
    EXPECT_EQ(get.walk, 0) << "an answered get looked at every process";
    EXPECT_EQ(get.deviceOpens[unit.link()], 1);
    // Start-up and the C++ runtime (about 60), the open's cheap checks, raw mode, one exchange and
    // the close: about 115 today. Anything that grows with the processes fails this.
    EXPECT_LE(get.total, 250) << "system calls of one get";

    const std::string findTrace = dir_.file("find.strace");
    const Finished found = test::runProgram(test::ProgramStart(
        {strace, "-f", "-o", findTrace, LIFTCTL_PATH, "--port", unit.link(), "--port", silent.link(), "--timeout",
         "50", "find"},
        "", {{"LIFTDESK_PORT", std::nullopt}}));
    ASSERT_EQ(found.status, 0) << found.err;
    SyscallCount find = countSyscalls(readFile(findTrace), {unit.link(), silent.link()});
    EXPECT_LE(find.mostOpensOfOneProcess, 1) << "one look at /proc for the whole search";
    EXPECT_EQ(find.deviceOpens[unit.link()], 1) << "opened once, whatever the speeds";
    EXPECT_EQ(find.deviceOpens[silent.link()], 1) << "opened once, whatever the speeds";
}

// liftctl run with its standard output closed (as `liftctl dump >&-` starts it); the status and
// what it wrote to standard error.
Finished withOutputClosed(const std::vector<std::string>& args, const std::string& errPath) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (err < 0 || in < 0 || ::dup2(err, 2) < 0 || ::dup2(in, 0) < 0) ::_exit(125);
        ::close(1);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(126);
    }
    int status = -1;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {-1, "", "could not run liftctl"};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "", readFile(errPath)};
}

// Standard output that cannot be written fails the command with the system's reason: a backup
// redirected to a full disk never ends with status 0. A closed one fails before anything is sent.
TEST_F(LiftctlProgram, OutputToAFullDiskOrAClosedOutputFails) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready());
    test::writeFile(dir_.file("p.ini"), "[floors]\nport1=5\n");
    const std::vector<std::vector<std::string>> commands = {
        {"dump"}, {"dump", "-"}, {"--json", "dump"}, {"get", "floor", "3"}, {"set", "floor", "3", "7"},
        {"apply", dir_.file("p.ini")}, {"--json", "get", "call"}, {"encode", "get", "floor", "1"}, {"--help"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        std::vector<std::string> args = {LIFTCTL_PATH, "--port", unit.link()};
        args.insert(args.end(), command.begin(), command.end());
        ChildProcess full;
        ASSERT_TRUE(full.start(args, "/dev/full", dir_.file("full.err")));
        EXPECT_EQ(full.wait(), 1);
        EXPECT_EQ(readFile(dir_.file("full.err")), "liftctl: could not write the output: No space left on device\n");

        const int before = unit.requests();
        const Finished closed = withOutputClosed(args, dir_.file("closed.err"));
        EXPECT_EQ(closed.status, 1);
        EXPECT_EQ(closed.err, "liftctl: could not write the output: Bad file descriptor\n");
        EXPECT_EQ(unit.requests(), before);
    }
}

TEST_F(LiftctlProgram, HelpAndOfflineCommandsNeedNoDevice) {
    const Finished help = liftctl({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: liftctl"), std::string::npos);
    const Finished encode = liftctl({"encode", "set", "floor", "16", "12345"});
    EXPECT_EQ(encode.status, 0);
    EXPECT_EQ(encode.out, "82 01 16 DF F1 23 45 53\n");
    const Finished decode = liftctl({"decode", "63 05 FF 00 FF FF 0D 11"});
    EXPECT_EQ(decode.status, 0);
    EXPECT_EQ(decode.out, "63 05 FF 00 FF FF 0D 11  answer to get unlock1: 60\n");
    const Finished version = liftctl({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("liftctl " LIFTDESK_VERSION, 0), 0u) << version.out;
}

// Voluntary context switches of a process: each is a wake-up from a wait.
long wakeUps(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

// A quiet line costs the monitor no wake-up at all, and Ctrl-C still ends it at once.
TEST_F(LiftctlProgram, MonitorSleepsWhileTheLineIsQuiet) {
    Unit unit(dir_, "ttyUnit");
    ASSERT_TRUE(unit.ready());
    const std::string out = dir_.file("monitor.out"), err = dir_.file("monitor.err");
    ChildProcess monitor;
    ASSERT_TRUE(monitor.start({LIFTCTL_PATH, "--port", unit.link(), "monitor"}, out, err));
    // A second of quiet with no wake-up; a monitor that polls wakes several times in every such second.
    bool slept = false;
    for (int second = 0; second < 10 && !slept; ++second) {
        const long before = wakeUps(monitor.pid());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long after = wakeUps(monitor.pid());
        ASSERT_GE(before, 0);
        slept = after == before;
    }
    EXPECT_TRUE(slept);
    monitor.signal(SIGINT);
    EXPECT_EQ(monitor.wait(), 0) << readFile(err);
}

// --trace shows each frame with its time, direction and meaning on the error stream; standard
// output keeps the result alone.
TEST_F(LiftctlProgram, TraceShowsEveryFrameSentAndReceived) {
    Unit unit(dir_, "ttyUnit", {"--noise", "2"});
    ASSERT_TRUE(unit.ready());
    ASSERT_EQ(on(unit, {"set", "floor", "12", "123"}).status, 0);
    const Finished traced = on(unit, {"--trace", "get", "floor", "12"});
    EXPECT_EQ(traced.status, 0) << traced.err;
    EXPECT_EQ(traced.out, "123\n");
    const std::regex sent(R"((^|\n)\d\d:\d\d:\d\d\.\d{3} -> 82 02 12 8F FF FF FF A0  request get floor 12\n)");
    const std::regex received(R"(\n\d\d:\d\d:\d\d\.\d{3} <- 63 02 12 BF FF F1 23 2A  answer to get floor 12: 123\n)");
    EXPECT_TRUE(std::regex_search(traced.err, sent)) << traced.err;
    EXPECT_TRUE(std::regex_search(traced.err, received)) << traced.err;
    EXPECT_NE(traced.err.find("  formed no frame\n"), std::string::npos) << traced.err;
    const Finished shortOption = on(unit, {"-v", "get", "floor", "12"});
    EXPECT_TRUE(std::regex_search(shortOption.err, sent)) << shortOption.err;
}

// On no answer, the bytes that came but formed no frame are shown: in the trace and in the error.
TEST_F(LiftctlProgram, NoAnswerShowsTheBytesThatFormedNoFrame) {
    Unit unit(dir_, "ttyUnit", {"--corrupt-every", "1"});
    ASSERT_TRUE(unit.ready());
    const Finished r = on(unit, {"--trace", "--retries", "0", "--timeout", "1000", "get", "docking"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(" <- 63 "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("formed no frame"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("byte(s) that formed no valid frame (63 "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace liftdesk
