// The unit finder over scripted lines: which speed answers, what is sent (queries only), how a
// busy, skipped or missing port is told, and liftctl find's lines, JSON and exit status.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <sstream>

#include "cli/liftctl_app.h"
#include "client/frame_meaning.h"
#include "client/unit_finder.h"
#include "tests/support/hex.h"
#include "tests/support/port_function_unit.h"

namespace liftdesk {
namespace {

// Runs the port search against in-memory lines, first through UnitFinder itself and later through
// LiftctlApp's find command. A test fills the port map of a FakePorts, hands its opener to the
// code under test, and then compares the findings or printed text with the recorded opens and
// frames. The map has to be filled before the search starts, because the opener looks names up in
// it and throws for a name that is not there. Opens and frames pile up for the life of one
// FakePorts, so a second run on the same object adds to the first.
constexpr int kWaitMs = 5;  // nothing waits on a fake line that does not answer for longer

// Scripted ports: each unit answers the port function at its own speed only; every frame sent
// and every open is recorded. The finder calls from a thread per port.
class FakePorts {
public:
    // The tests fill this by position, so the order of the fields matters: {4800, {}, 1200} is a
    // unit at 4800 on a port that opens but refuses 1200.
    struct Port {
        long unitSpeed = 0;       // 0: nothing answers
        Error openError{};        // code Other with subject "": opens
        long badSpeed = 0;        // a speed this port cannot take
        bool speedApplies = true;
    };
    std::map<std::string, Port> ports;

    // The returned function keeps a pointer to this object, so the FakePorts must outlive the
    // finder and the lines it opens.
    SearchLineOpener opener() {
        return [this](const std::string& name, long speed) -> Result<SearchLine> {
            std::lock_guard<std::mutex> lock(mutex_);
            // Noted before any check, so refused opens count too; the tests rely on that to prove
            // a port was tried once.
            opens_.push_back(name + "@" + std::to_string(speed));
            const Port& port = ports.at(name);
            // Comes before the speeds are looked at, so such a port fails at whatever speed is
            // tried. The subject decides, not the code.
            if (!port.openError.subject.empty()) return port.openError;
            // The default of 0 matches none of the searched speeds, so it refuses nothing.
            if (speed == port.badSpeed) return Error{ErrorCode::BadSpeed, 0, name};
            // With speedApplies false any nonzero unitSpeed answers: a port with unitSpeed 1
            // answers when opened at 9600.
            const bool answers = port.unitSpeed != 0 && (port.unitSpeed == speed || !port.speedApplies);
            auto record = [this](const FrameBytes& frame) {
                // Takes the lock again because it runs apart from the opener's own locked section.
                // std::mutex is not recursive, so calling this while the opener still holds it
                // would deadlock.
                std::lock_guard<std::mutex> lock(mutex_);
                sent_.push_back(frame);
            };
            return SearchLine{std::make_unique<test::PortFunctionUnit>(answers, test::kSetFloorAnswer, record),
                              port.speedApplies};
        };
    }

    std::vector<std::string> opens() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return opens_;
    }
    std::vector<FrameBytes> sent() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opens_;
    std::vector<FrameBytes> sent_;
};

// The path becomes the error's subject and must not be empty, since FakePorts takes an empty
// subject to mean that the port opens.
Error openFailure(ErrorCode code, const std::string& path, const std::string& holder = {}) {
    Error error{code, 0, path};
    error.holder = holder;
    return error;
}

TEST(UnitFinder, TriesTheWindowsSpeedsWithTheDefaultFirst) {
    // The order is part of the check: later tests count on 19200 coming fourth and on 1200 being
    // tried between 9600 and 4800.
    EXPECT_EQ(searchSpeeds(), (std::vector<long>{9600, 1200, 4800, 19200, 38400, 115200}));
}

TEST(UnitFinder, FindsEachUnitAtItsSpeedSendingOnlyQueries) {
    FakePorts fake;
    fake.ports["/dev/ttyUSB0"] = {19200};
    fake.ports["/dev/ttyUSB1"] = {};          // silent
    fake.ports["/dev/ttyUSB2"] = {9600};
    fake.ports["tcp://10.0.0.5:4001"] = {1, {}, 0, false};  // a converter answers whatever the speed
    const UnitFinder finder(fake.opener(), {searchSpeeds(), kWaitMs});
    // The findings are read by index below, so they must come back in the order of the names
    // given, whichever port finishes first.
    const std::vector<PortFinding> found =
        finder.search({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "tcp://10.0.0.5:4001"}, nullptr);

    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].port, "/dev/ttyUSB0");
    EXPECT_EQ(found[0].kind, PortFinding::Kind::Answered);
    EXPECT_EQ(found[0].speed, 19200);
    EXPECT_EQ(found[0].portFunction, "set-floor");
    EXPECT_EQ(found[1].kind, PortFinding::Kind::NoAnswer);
    EXPECT_EQ(found[2].kind, PortFinding::Kind::Answered);
    EXPECT_EQ(found[2].speed, 9600);
    EXPECT_EQ(found[3].kind, PortFinding::Kind::Answered);
    // Where the speed does not apply, the finding reports 0 and not the 9600 the line was opened
    // with.
    EXPECT_EQ(found[3].speed, 0);
    EXPECT_TRUE(anyAnswered(found));

    // 9600 first; a port stops at the speed that answers; the silent one tries them all.
    const std::vector<std::string> opens = fake.opens();
    // Ports are searched at the same time, so their opens mix in the shared list and only the
    // order within one port is fixed. The "@" in the prefix keeps a name from matching a longer
    // one that starts the same way; "/dev/ttyUSB0@9600" yields "9600".
    auto opensOf = [&opens](const std::string& port) {
        std::vector<std::string> out;
        for (const std::string& open : opens)
            if (open.rfind(port + "@", 0) == 0) out.push_back(open.substr(port.size() + 1));
        return out;
    };
    EXPECT_EQ(opensOf("/dev/ttyUSB0"), (std::vector<std::string>{"9600", "1200", "4800", "19200"}));
    EXPECT_EQ(opensOf("/dev/ttyUSB1").size(), 6u);
    EXPECT_EQ(opensOf("/dev/ttyUSB2"), (std::vector<std::string>{"9600"}));
    EXPECT_EQ(opensOf("tcp://10.0.0.5:4001").size(), 1u);
    for (const FrameBytes& frame : fake.sent()) {
        const FrameMeaning meaning = decodeFrame(frame);
        ASSERT_EQ(meaning.kind, FrameMeaning::Kind::Request) << frameToHex(frame);
        // A request that sets or deletes also decodes as a Request, so the kind alone would not
        // show that the unit's contents were left alone.
        EXPECT_TRUE(meaning.op.isQuery()) << frameToHex(frame);
    }
}

TEST(UnitFinder, LeavesAPortItCannotUseAloneAndSaysWhy) {
    const struct {
        const char* name;
        Error openError;
        PortFinding::Kind kind;
    } rows[] = {
        {"held by another program", openFailure(ErrorCode::InUse, "/dev/ttyUSB0", "picocom (pid 123)"),
         PortFinding::Kind::Busy},
        {"a terminal", openFailure(ErrorCode::NotSerial, "/dev/tty1"), PortFinding::Kind::Skipped},
        {"this terminal", openFailure(ErrorCode::OwnTerminal, "/dev/tty"), PortFinding::Kind::Skipped},
        {"gone", openFailure(ErrorCode::NoSuchDevice, "/dev/ttyUSB9"), PortFinding::Kind::Failed},
        {"not ours to use", openFailure(ErrorCode::PermissionDenied, "/dev/ttyS0"), PortFinding::Kind::Failed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePorts fake;
        // The unit would answer at 9600, the first speed tried, so any other outcome comes from
        // the open error alone.
        fake.ports["p"] = {9600, row.openError};
        const PortFinding found = UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).searchPort("p", nullptr);
        EXPECT_EQ(found.kind, row.kind);
        EXPECT_EQ(found.error.code, row.openError.code);
        EXPECT_EQ(found.error.holder, row.openError.holder);
        EXPECT_EQ(fake.opens().size(), 1u) << "tried once, then left alone";
        EXPECT_TRUE(fake.sent().empty());
    }
}

TEST(UnitFinder, PassesOverASpeedThePortCannotTake) {
    FakePorts fake;
    // 9600 gets no answer, 1200 is refused, and the search must still go on to 4800.
    fake.ports["p"] = {4800, {}, 1200};
    const PortFinding found = UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).searchPort("p", nullptr);
    EXPECT_EQ(found.kind, PortFinding::Kind::Answered);
    EXPECT_EQ(found.speed, 4800);

    FakePorts only;
    only.ports["p"] = {0, {}, 9600};
    // The only speed is refused, so nothing could be asked; that counts as a failure with its
    // error, not as a port without an answer.
    const PortFinding none = UnitFinder(only.opener(), {{9600}, kWaitMs}).searchPort("p", nullptr);
    EXPECT_EQ(none.kind, PortFinding::Kind::Failed);
    EXPECT_EQ(none.error.code, ErrorCode::BadSpeed);
}

TEST(UnitFinder, StopsWhenAsked) {
    FakePorts fake;
    fake.ports["p"] = {};
    // Set before the search begins, so no port may be opened, yet the finding is still returned
    // and reported once through the event.
    const std::atomic<bool> stop{true};
    std::vector<PortFinding> told;
    UnitFinder::Events events;
    events.found = [&told](const PortFinding& finding) { told.push_back(finding); };
    const std::vector<PortFinding> found = UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).search({"p"}, &stop, events);
    EXPECT_EQ(found.at(0).kind, PortFinding::Kind::Cancelled);
    EXPECT_TRUE(fake.opens().empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, PortFinding::Kind::Cancelled);
}

struct FindRun {
    int status;
    std::string out;
    std::string err;
};

// Runs liftctl in-process with captured output. The environment's port is a name the fake does not
// know, so opening it would throw instead of passing unnoticed. The timeout goes in front of the
// given words, ahead of the command name.
FindRun find(FakePorts& fake, std::vector<std::string> args, std::vector<SerialPortEntry> system = {}) {
    std::ostringstream out, err;
    LiftctlEnvironment env;
    env.out = &out;
    env.err = &err;
    env.portFromEnvironment = "/dev/ttyIGNORED";
    env.openSearchLine = fake.opener();
    env.listPorts = [system] { return system; };
    args.insert(args.begin(), {"--timeout", std::to_string(kWaitMs)});
    const int status = LiftctlApp(env).run(args);
    return {status, out.str(), err.str()};
}

TEST(LiftctlFind, PrintsALinePerPortAndSucceedsWhenAUnitAnswers) {
    FakePorts fake;
    fake.ports["/dev/ttyUSB0"] = {19200};
    fake.ports["/dev/ttyUSB1"] = {};
    fake.ports["/dev/ttyS0"] = {9600, openFailure(ErrorCode::InUse, "/dev/ttyS0", "picocom (pid 123)")};
    fake.ports["/dev/tty1"] = {9600, openFailure(ErrorCode::NotSerial, "/dev/tty1")};
    const FindRun run = find(fake, {"--port", "/dev/ttyUSB0", "--port=/dev/ttyUSB1", "--port", "/dev/ttyS0",
                                    "--port", "/dev/tty1", "find"});
    // One answering port is enough for success, even with a silent, a busy and a skipped one
    // beside it.
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out,
              "/dev/ttyUSB0  19200  unit answers (port function: set-floor)\n"
              "/dev/ttyUSB1  no answer\n"
              "/dev/ttyS0  busy: picocom (pid 123)\n"
              "/dev/tty1  skipped: a terminal, not a serial port\n");

    // The list of speeds may have a space after the comma.
    const FindRun json = find(fake, {"--json", "--speeds", "9600, 19200", "--port", "/dev/ttyUSB0", "--port",
                                     "/dev/ttyS0", "find"});
    EXPECT_EQ(json.status, kExitSuccess) << json.err;
    // One object per port, each with its own "ok": the busy port says false while the exit status
    // is still success.
    EXPECT_EQ(json.out,
              "{\"command\":\"find\",\"port\":\"/dev/ttyUSB0\",\"result\":\"answers\",\"speed\":19200,"
              "\"function\":\"set-floor\",\"ok\":true}\n"
              "{\"command\":\"find\",\"port\":\"/dev/ttyS0\",\"result\":\"busy\",\"holder\":\"picocom (pid 123)\","
              "\"reason\":\"busy: picocom (pid 123)\",\"ok\":false}\n");
}

TEST(LiftctlFind, SearchesTheSystemsPortsAndFailsWhenNoneAnswers) {
    // The system's port as the scan lists it, and the name a search opens it by.
#ifdef _WIN32
    const std::string listed = "COM3", port = "COM3";
#else
    const std::string listed = "ttyUSB0", port = "/dev/ttyUSB0";
#endif
    FakePorts fake;
    fake.ports[port] = {19200};
    SerialPortEntry usb;
    usb.name = listed;
    // --speeds leaves out the unit's speed: nothing answers.
    const FindRun run = find(fake, {"--speeds", "9600,115200", "find"}, {usb});
    EXPECT_EQ(run.status, kExitDeviceFailure);
    EXPECT_EQ(run.out, port + "  no answer\n");
    // Checked before the second run below; here the order of the opens is certain because only one
    // port is searched.
    EXPECT_EQ(fake.opens(), (std::vector<std::string>{port + "@9600", port + "@115200"}));

    // No --port and an empty system list: the port set in the environment is not used as a
    // fallback, and the message goes to the error stream only.
    const FindRun none = find(fake, {"find"});
    EXPECT_EQ(none.status, kExitDeviceFailure);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no serial port found"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace liftdesk
