// The unit finder over scripted lines: which speed answers, what is sent (queries only), how a
// busy, skipped or missing port is told, and liftctl find's lines, JSON and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>

#include "cli/liftctl_app.h"
#include "client/frame_meaning.h"
#include "client/unit_finder.h"
#include "client/unit_search_line.h"
#include "tests/support/hex.h"
#include "tests/support/port_function_unit.h"

namespace liftdesk {
namespace {

constexpr int kWaitMs = 5;  // nothing waits on a fake line that does not answer for longer

// A line whose output is held (flow control, a stalled line): it takes no request.
class StalledLine : public Transport {
public:
    bool send(const std::uint8_t*, std::size_t) override { return false; }
    Error sendError() const override { return Error{ErrorCode::WriteTimedOut}; }
    long receive(std::uint8_t*, std::size_t, int) override { return 0; }
};

// Scripted ports: each unit answers the port function at its own speed only; every frame sent,
// every open and every change of speed on an open line is recorded. The finder calls from its
// workers' threads.
class FakePorts {
public:
    struct Port {
        long unitSpeed = 0;       // 0: nothing answers
        Error openError{};        // code Other with subject "": opens
        long badSpeed = 0;        // a speed this port cannot take
        bool speedApplies = true;
        bool stalled = false;     // opens, but takes no request
    };
    std::map<std::string, Port> ports;
    bool changesSpeedWhileOpen = false;  // the lines offer changeSpeed (as serial ports do)

    SearchLineOpener opener() {
        return [this](const std::string& name, long speed) -> Result<SearchLine> {
            std::lock_guard<std::mutex> lock(mutex_);
            opens_.push_back(name + "@" + std::to_string(speed));
            const Port& port = ports.at(name);
            if (!port.openError.subject.empty()) return port.openError;
            if (speed == port.badSpeed) return Error::line(ErrorCode::BadSpeed, name);
            if (port.stalled) return SearchLine{std::make_unique<StalledLine>(), port.speedApplies};
            auto current = std::make_shared<std::atomic<long>>(speed);
            const auto answers = [port, current] {
                return port.unitSpeed != 0 && (port.unitSpeed == current->load() || !port.speedApplies);
            };
            auto record = [this](const FrameBytes& frame) {
                std::lock_guard<std::mutex> lock(mutex_);
                sent_.push_back(frame);
            };
            SearchLine line{std::make_unique<test::PortFunctionUnit>(answers, test::kSetFloorAnswer, record),
                            port.speedApplies};
            if (changesSpeedWhileOpen)
                line.changeSpeed = [this, name, port, current](long next) -> Result<Done> {
                    std::lock_guard<std::mutex> lock(mutex_);
                    changes_.push_back(name + "@" + std::to_string(next));
                    if (next == port.badSpeed) return Error::line(ErrorCode::BadSpeed, name);
                    current->store(next);
                    return Done{};
                };
            return line;
        };
    }

    std::vector<std::string> changes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return changes_;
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
    std::vector<std::string> changes_;
    std::vector<std::string> opens_;
    std::vector<FrameBytes> sent_;
};

Error openFailure(ErrorCode code, const std::string& path, const std::string& holder = {}) {
    Error error = Error::line(code, path);
    error.holder = holder;
    return error;
}

TEST(UnitFinder, TriesTheWindowsSpeedsWithTheDefaultFirst) {
    EXPECT_EQ(searchSpeeds(), (std::vector<long>{9600, 1200, 4800, 19200, 38400, 115200}));
}

TEST(UnitFinder, FindsEachUnitAtItsSpeedSendingOnlyQueries) {
    FakePorts fake;
    fake.ports["/dev/ttyUSB0"] = {19200};
    fake.ports["/dev/ttyUSB1"] = {};          // silent
    fake.ports["/dev/ttyUSB2"] = {9600};
    fake.ports["tcp://10.0.0.5:4001"] = {1, {}, 0, false};  // a converter answers whatever the speed
    const UnitFinder finder(fake.opener(), {searchSpeeds(), kWaitMs});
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
    EXPECT_EQ(found[3].speed, 0);
    EXPECT_TRUE(anyAnswered(found));

    // 9600 first; a port stops at the speed that answers; the silent one tries them all.
    const std::vector<std::string> opens = fake.opens();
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
    fake.ports["p"] = {4800, {}, 1200};
    const PortFinding found = UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).searchPort("p", nullptr);
    EXPECT_EQ(found.kind, PortFinding::Kind::Answered);
    EXPECT_EQ(found.speed, 4800);

    FakePorts only;
    only.ports["p"] = {0, {}, 9600};
    const PortFinding none = UnitFinder(only.opener(), {{9600}, kWaitMs}).searchPort("p", nullptr);
    EXPECT_EQ(none.kind, PortFinding::Kind::Failed);
    EXPECT_EQ(none.error.code, ErrorCode::BadSpeed);
}

TEST(UnitFinder, StopsWhenAsked) {
    FakePorts fake;
    fake.ports["p"] = {};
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

// A serial port is opened once and changes speed while open: no second open, no second look for
// the port's holders; a speed it cannot take is passed over on the open line.
TEST(UnitFinder, ChangesSpeedOnTheOpenPortInsteadOfReopening) {
    FakePorts fake;
    fake.changesSpeedWhileOpen = true;
    fake.ports["/dev/ttyUSB0"] = {19200, {}, 4800};
    fake.ports["/dev/ttyUSB1"] = {};
    const std::vector<PortFinding> found =
        UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).search({"/dev/ttyUSB0", "/dev/ttyUSB1"}, nullptr);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, PortFinding::Kind::Answered);
    EXPECT_EQ(found[0].speed, 19200);
    EXPECT_EQ(found[1].kind, PortFinding::Kind::NoAnswer);
    std::vector<std::string> opens = fake.opens();
    std::sort(opens.begin(), opens.end());
    EXPECT_EQ(opens, (std::vector<std::string>{"/dev/ttyUSB0@9600", "/dev/ttyUSB1@9600"}));
    std::vector<std::string> usb0;
    for (const std::string& change : fake.changes())
        if (change.rfind("/dev/ttyUSB0@", 0) == 0) usb0.push_back(change);
    EXPECT_EQ(usb0, (std::vector<std::string>{"/dev/ttyUSB0@1200", "/dev/ttyUSB0@4800", "/dev/ttyUSB0@19200"}));
    EXPECT_EQ(fake.changes().size(), 3u + 5u);
}

// A line that takes no query (its output held by flow control, or stalled) is no "no answer": it
// is told as such, after the first speed, since no other speed will send either.
TEST(UnitFinder, ALineThatTakesNoQueryIsToldApartFromASilentOne) {
    FakePorts fake;
    fake.ports["p"] = {};
    fake.ports["p"].stalled = true;
    const PortFinding found = UnitFinder(fake.opener(), {searchSpeeds(), kWaitMs}).searchPort("p", nullptr);
    EXPECT_EQ(found.kind, PortFinding::Kind::NotSent);
    EXPECT_EQ(found.error.code, ErrorCode::RequestUnsent);
    EXPECT_EQ(found.error.cause, ErrorCode::WriteTimedOut);
    EXPECT_EQ(fake.opens(), std::vector<std::string>{"p@9600"});
}

// The ports are searched by a bounded pool: never more ports at once than its workers, every port
// searched, the findings in the order given.
TEST(UnitFinder, SearchesManyPortsWithABoundedPoolOfWorkers) {
    constexpr int kPortCount = 40;
    constexpr int kWorkers = 4;
    FakePorts fake;
    std::vector<std::string> names;
    for (int i = 0; i < kPortCount; ++i) {
        names.push_back("/dev/ttyX" + std::to_string(i));
        fake.ports[names.back()] = {i == 33 ? 38400L : 0L};
    }
    std::mutex mutex;
    std::map<std::string, bool> inHand;
    std::size_t most = 0;
    UnitFinder::Events events;
    events.trying = [&](const std::string& port, long) {
        std::lock_guard<std::mutex> lock(mutex);
        inHand[port] = true;
        std::size_t now = 0;
        for (const auto& entry : inHand) now += entry.second ? 1 : 0;
        most = std::max(most, now);
    };
    events.found = [&](const PortFinding& finding) {
        std::lock_guard<std::mutex> lock(mutex);
        inHand[finding.port] = false;
    };
    UnitSearchOptions options{searchSpeeds(), kWaitMs};
    options.workers = kWorkers;
    const std::vector<PortFinding> found = UnitFinder(fake.opener(), options).search(names, nullptr, events);
    ASSERT_EQ(found.size(), names.size());
    for (int i = 0; i < kPortCount; ++i) {
        EXPECT_EQ(found[static_cast<std::size_t>(i)].port, names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(found[static_cast<std::size_t>(i)].kind, i == 33 ? PortFinding::Kind::Answered : PortFinding::Kind::NoAnswer);
    }
    EXPECT_LE(most, static_cast<std::size_t>(kWorkers));
    EXPECT_GE(most, 1u);
    EXPECT_EQ(options.workers, kWorkers);
    EXPECT_EQ(UnitSearchOptions{}.workers, kSearchWorkers);
}

// A port given twice is searched once and reported once; another name of the same device is
// searched once too, and reported under its own name with that finding (not as busy by us).
TEST(UnitFinder, SearchesEachDeviceOnce) {
    FakePorts fake;
    fake.ports["/dev/ttyUSB0"] = {9600};
    fake.ports["/dev/serial/by-id/usb-unit"] = {9600};
    fake.ports["/dev/ttyUSB1"] = {};
    const SearchPortIdentity identity = [](const std::string& port) {
        return port == "/dev/serial/by-id/usb-unit" ? std::string("/dev/ttyUSB0") : port;
    };
    const std::vector<PortFinding> found = UnitFinder(fake.opener(), {{9600}, kWaitMs}, identity)
                                               .search({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB0",
                                                        "/dev/serial/by-id/usb-unit"},
                                                       nullptr);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].port, "/dev/ttyUSB0");
    EXPECT_EQ(found[1].port, "/dev/ttyUSB1");
    EXPECT_EQ(found[2].port, "/dev/serial/by-id/usb-unit");
    EXPECT_EQ(found[2].kind, PortFinding::Kind::Answered);
    std::vector<std::string> opens = fake.opens();
    std::sort(opens.begin(), opens.end());
    EXPECT_EQ(opens, (std::vector<std::string>{"/dev/ttyUSB0@9600", "/dev/ttyUSB1@9600"}));
}

struct FindRun {
    int status;
    std::string out;
    std::string err;
};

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
    fake.ports["/dev/tty1"] = {9600, Error::line(ErrorCode::NotSerial, "/dev/tty1").withDetail(kSkippedTerminal)};
    const FindRun run = find(fake, {"--port", "/dev/ttyUSB0", "--port=/dev/ttyUSB1", "--port", "/dev/ttyS0",
                                    "--port", "/dev/tty1", "find"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out,
              "/dev/ttyUSB0  19200  unit answers (port function: set-floor)\n"
              "/dev/ttyUSB1  no answer\n"
              "/dev/ttyS0  busy: picocom (pid 123)\n"
              "/dev/tty1  skipped: a terminal, not a serial port\n");

    const FindRun json = find(fake, {"--json", "--speeds", "9600, 19200", "--port", "/dev/ttyUSB0", "--port",
                                     "/dev/ttyS0", "find"});
    EXPECT_EQ(json.status, kExitSuccess) << json.err;
    EXPECT_EQ(json.out,
              "{\"command\":\"find\",\"port\":\"/dev/ttyUSB0\",\"result\":\"answers\",\"speed\":19200,"
              "\"function\":\"set-floor\",\"ok\":true}\n"
              "{\"command\":\"find\",\"port\":\"/dev/ttyS0\",\"result\":\"busy\",\"holder\":\"picocom (pid 123)\","
              "\"reason\":\"busy: picocom (pid 123)\",\"ok\":false}\n");
}

// What find says of each port it could not search: a terminal in use, the system console, a
// device that is no terminal at all (/dev/null, a FIFO, a file), and a line that takes no query.
TEST(LiftctlFind, SaysWhatHappenedOnEachPort) {
    const struct {
        const char* port;
        FakePorts::Port script;
        const char* line;
        const char* result;
    } rows[] = {
        {"/dev/pts/7", {9600, Error::line(ErrorCode::NotSerial, "/dev/pts/7").withDetail(kSkippedTerminal)},
         "skipped: a terminal, not a serial port", "skipped"},
        {"/dev/console", {9600, Error::line(ErrorCode::NotSerial, "/dev/console").withDetail(kSkippedConsole)},
         "skipped: the system console, not a serial port", "skipped"},
        {"/dev/null", {9600, Error::line(ErrorCode::NotSerial, "/dev/null").withSystemError(ENOTTY)}, "skipped: not a serial port", "skipped"},
        {"/dev/tty", {9600, Error::line(ErrorCode::OwnTerminal, "/dev/tty")}, "skipped: this terminal, not a serial port",
         "skipped"},
        {"/dev/ttyS4", {0, {}, 0, true, true}, "could not send (flow control or a stalled line)", "not-sent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.port);
        FakePorts fake;
        fake.ports[row.port] = row.script;
        const FindRun run = find(fake, {"--port", row.port, "find"});
        EXPECT_EQ(run.status, kExitDeviceFailure);
        EXPECT_EQ(run.out, std::string(row.port) + "  " + row.line + "\n");
        const FindRun json = find(fake, {"--json", "--port", row.port, "find"});
        EXPECT_EQ(json.out, std::string("{\"command\":\"find\",\"port\":\"") + row.port + "\",\"result\":\"" +
                                row.result + "\",\"reason\":\"" + row.line + "\",\"ok\":false}\n");
    }
}

// --trace shows find's frames as every command's, each line naming its port after the time.
TEST(LiftctlFind, TraceShowsEachPortsFrames) {
    FakePorts fake;
    fake.ports["/dev/ttyUSB0"] = {9600};
    const FindRun run = find(fake, {"--trace", "--port", "/dev/ttyUSB0", "find"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex("[0-9:.]+ /dev/ttyUSB0 -> " + std::string(test::kFunctionQuery) +
                                                      "  request get function")))
        << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex("[0-9:.]+ /dev/ttyUSB0 <- " + std::string(test::kSetFloorAnswer))))
        << run.err;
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
    EXPECT_EQ(fake.opens(), (std::vector<std::string>{port + "@9600", port + "@115200"}));

    const FindRun none = find(fake, {"find"});
    EXPECT_EQ(none.status, kExitDeviceFailure);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no serial port found"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace liftdesk
