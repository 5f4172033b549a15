#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "cli/line_failure_text.h"
#include "transport/serial_port.h"
#include "tests/support/process_census.h"
#include "tests/support/child_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::PtyPair;

// The port under test keeping its last open's failure, and the sentence liftctl makes of it, so
// that each test reads what went wrong as the user would.
class RecordingPort : public SerialPort {
public:
    bool opens(const std::string& name, long speed) {
        const Result<Done> opened = SerialPort::open(name, speed);
        failed_ = !opened.ok();
        if (failed_) failure_ = opened.error();
        return !failed_;
    }
    bool failed() const { return failed_; }
    ErrorCode lastOpenError() const { return failure_.code; }
    std::string lastOpenErrorText() const { return failed_ ? lineFailureText(failure_) : std::string(); }

private:
    bool failed_ = false;
    Error failure_;
};

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal available here";
    }
    PtyPair pty_;
};

TEST_F(SerialPortTest, OpensClosesAndReopens) {
    RecordingPort link;
    EXPECT_EQ(link.waitHandle(), -1);
    ASSERT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
    EXPECT_TRUE(link.isOpen());
    EXPECT_GE(link.waitHandle(), 0);
    EXPECT_FALSE(link.failed());
    EXPECT_EQ(link.speed(), 9600);

    link.close();
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.waitHandle(), -1);
    link.close();  // a closed port is left alone

    // At once again: the lock and the exclusive flag went with the close.
    ASSERT_TRUE(link.opens(pty_.path(), 19200)) << link.lastOpenErrorText();
    EXPECT_EQ(link.speed(), 19200);
}

TEST_F(SerialPortTest, TheDestructorClosesTheDevice) {
    const std::size_t before = test::openDescriptors();
    {
        RecordingPort link;
        ASSERT_TRUE(link.opens(pty_.path(), 9600));
        EXPECT_EQ(test::openDescriptors(), before + 1);
    }
    EXPECT_EQ(test::openDescriptors(), before);
    RecordingPort again;
    EXPECT_TRUE(again.opens(pty_.path(), 9600)) << again.lastOpenErrorText();
}

// A second open fails even for root, which TIOCEXCL does not stop; the advisory lock does, under
// any name of the device.
TEST_F(SerialPortTest, RefusesASecondOpenAndNamesTheHolder) {
    RecordingPort first;
    ASSERT_TRUE(first.opens(pty_.path(), 9600));

    char dir[] = "/tmp/liftdesk-link-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string alias = std::string(dir) + "/ttyAlias";
    ASSERT_EQ(symlink(pty_.path().c_str(), alias.c_str()), 0);

    for (const std::string& name : {pty_.path(), alias}) {
        RecordingPort second;
        EXPECT_FALSE(second.opens(name, 9600)) << name;
        EXPECT_FALSE(second.isOpen());
        EXPECT_EQ(second.lastOpenError(), ErrorCode::InUse) << name;
        EXPECT_NE(second.lastOpenErrorText().find("in use by another program"), std::string::npos);
        EXPECT_NE(second.lastOpenErrorText().find("(pid " + std::to_string(getpid()) + ")"), std::string::npos)
            << second.lastOpenErrorText();
    }
    first.close();
    RecordingPort third;
    EXPECT_TRUE(third.opens(alias, 9600)) << third.lastOpenErrorText();
    third.close();
    unlink(alias.c_str());
    rmdir(dir);
}

// The program named is the one holding the lock, not another that merely has the device open (the
// unit's side of a pseudo-terminal, started earlier and so listed first in /proc).
TEST_F(SerialPortTest, NamesTheLockHolderRatherThanAnotherOpener) {
    const int bystander = ::open(pty_.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(bystander, 0);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        ::close(done[1]);  // so that the parent's close is the last and ends the wait below
        RecordingPort link;
        const char state = link.opens(pty_.path(), 9600) ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        char byte;
        (void)!read(done[0], &byte, 1);  // until the parent closes its end
        _exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');

    RecordingPort second;
    EXPECT_FALSE(second.opens(pty_.path(), 9600));
    EXPECT_EQ(second.lastOpenError(), ErrorCode::InUse);
    const std::string text = second.lastOpenErrorText();
    ::close(done[1]);
    ::close(ready[0]);
    waitpid(holder, nullptr, 0);
    ::close(bystander);
    EXPECT_NE(text.find("(pid " + std::to_string(holder) + ")"), std::string::npos) << text;
}

// A program that has the port open without any lock (a plain reader such as cat) would take the
// unit's answers: the port is refused before it is opened, the reader named. Once it is gone the
// port opens.
TEST_F(SerialPortTest, RefusesAPortAPlainReaderHasOpen) {
    test::ChildProcess reader({"/bin/cat", pty_.path()});
    ASSERT_TRUE(test::eventually([&] { return otherHolder(pty_.path()).how == kHeldOpen; }));
    RecordingPort link;
    EXPECT_FALSE(link.opens(pty_.path(), 9600));
    EXPECT_EQ(link.lastOpenError(), ErrorCode::InUse);
    EXPECT_NE(link.lastOpenErrorText().find("is in use by another program: cat (pid "), std::string::npos)
        << link.lastOpenErrorText();
    EXPECT_NE(link.lastOpenErrorText().find("has it open (without a lock) and would take the unit's answers"),
              std::string::npos)
        << link.lastOpenErrorText();
    reader.stop(SIGTERM);
    EXPECT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
}

// A UUCP lock file (as minicom and cu write them) names the program that has the port, whether or
// not it has the port open; one whose program has ended holds nothing.
TEST_F(SerialPortTest, RefusesAPortALiveLockFileNames) {
    test::ScratchDir locks;
    ASSERT_TRUE(locks.ok());
    std::string name = "LCK.." + pty_.path().substr(std::string("/dev/").size());  // LCK..pts_3
    std::replace(name.begin(), name.end(), '/', '_');
    test::ChildProcess sleeper({"/bin/sleep", "60"});
    const pid_t pid = sleeper.pid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(test::eventually([&] { return test::readFile("/proc/" + std::to_string(pid) + "/comm") == "sleep\n"; }));
    char content[16];
    std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(pid));
    test::writeFile(locks.file(name), content);

    RecordingPort link;
    link.setHolderSearch({"/proc", {locks.file("missing"), locks.file(".")}});
    EXPECT_FALSE(link.opens(pty_.path(), 9600));
    EXPECT_EQ(link.lastOpenError(), ErrorCode::InUse);
    EXPECT_NE(link.lastOpenErrorText().find("is in use by another program: sleep (pid " + std::to_string(pid) + ")"),
              std::string::npos)
        << link.lastOpenErrorText();

    sleeper.stop(SIGTERM);  // the lock file stays behind, naming a process that has ended
    EXPECT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
}

TEST(LockFile, NamesItsPidAsTextOrAsABinaryInt) {
    const int binary = 4711;
    const struct {
        std::string content;
        long pid;
    } rows[] = {
        {"      1234\n", 1234},
        {"1234", 1234},
        {std::string(reinterpret_cast<const char*>(&binary), sizeof binary), 4711},
        {"", 0},
        {"minicom\n", 0},
        {"-5\n", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(lockFilePid(row.content), row.pid) << row.content;
}

// The next program finds the line as it was: the raw mode is the link's own, for as long as it is
// open.
TEST_F(SerialPortTest, PutsBackTheLineSettingsAtClose) {
    termios before{};
    ASSERT_EQ(tcgetattr(pty_.controller(), &before), 0);  // a pty's controlling side reports the terminal's
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    ASSERT_NE(before.c_lflag & ECHO, 0u);
    {
        RecordingPort link;
        ASSERT_TRUE(link.opens(pty_.path(), 19200)) << link.lastOpenErrorText();
        termios during{};
        ASSERT_EQ(tcgetattr(pty_.controller(), &during), 0);
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
        link.close();
        termios after{};
        ASSERT_EQ(tcgetattr(pty_.controller(), &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        // A failed open (a speed the line cannot take) leaves the settings as they were too.
        EXPECT_FALSE(link.opens(pty_.path(), LONG_MAX));
        ASSERT_EQ(tcgetattr(pty_.controller(), &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
    }
}

// The terminal the program runs in is refused, under /dev/tty and under its own name, and left
// untouched. Checked in a child that makes the pseudo-terminal its controlling terminal.
TEST_F(SerialPortTest, RefusesTheControllingTerminal) {
    termios before{};
    ASSERT_EQ(tcgetattr(pty_.controller(), &before), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setsid() < 0) _exit(10);
        const int own = ::open(pty_.path().c_str(), O_RDWR);  // becomes the controlling terminal
        if (own < 0) _exit(11);
        int failures = 0;
        for (const std::string& name : {std::string("/dev/tty"), pty_.path()}) {
            RecordingPort link;
            if (link.opens(name, 9600) || link.lastOpenError() != ErrorCode::OwnTerminal ||
                link.lastOpenErrorText().find("is the terminal this program runs in") == std::string::npos)
                ++failures;
        }
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    termios after{};
    ASSERT_EQ(tcgetattr(pty_.controller(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // Not the controlling terminal of this process: opened as usual.
    RecordingPort link;
    EXPECT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
}

struct RefusedOpen {
    const char* name;
    std::string device;  // "" = the pseudo-terminal
    long speed;
    ErrorCode error;
    const char* saying;
};

class SerialPortRefusal : public SerialPortTest, public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(SerialPortRefusal, FailsClosedAndSaysWhy) {
    const RefusedOpen& c = GetParam();
    const std::string device = c.device.empty() ? pty_.path() : c.device;
    const std::size_t before = test::openDescriptors();
    RecordingPort link;
    EXPECT_FALSE(link.opens(device, c.speed));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.waitHandle(), -1);
    EXPECT_EQ(link.lastOpenError(), c.error);
    EXPECT_NE(link.lastOpenErrorText().find(c.saying), std::string::npos) << link.lastOpenErrorText();
    EXPECT_EQ(test::openDescriptors(), before);
    // Nothing of the failed attempt holds the device.
    RecordingPort next;
    if (c.device.empty()) {
        EXPECT_TRUE(next.opens(pty_.path(), 9600)) << next.lastOpenErrorText();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialPortRefusal,
    ::testing::Values(
        RefusedOpen{"MissingDevice", "/dev/liftdesk-no-such-port", 9600, ErrorCode::NoSuchDevice,
                    "no device /dev/liftdesk-no-such-port"},
        RefusedOpen{"MissingBareName", "liftdesk-no-such-port", 9600, ErrorCode::NoSuchDevice,
                    "/dev/liftdesk-no-such-port"},
        RefusedOpen{"NotATerminal", "/dev/null", 9600, ErrorCode::NotSerial, "not a serial port"},
        RefusedOpen{"ZeroDevice", "/dev/zero", 9600, ErrorCode::NotSerial, "not a serial port"},
        // Opening it would make a new pseudo-terminal: it is refused before any open.
        RefusedOpen{"PtyMultiplexer", "/dev/ptmx", 9600, ErrorCode::NotSerial, "not a serial port"},
        // Zero would hang up a Linux line rather than fail.
        RefusedOpen{"ZeroSpeed", "", 0, ErrorCode::BadSpeed, "speed of 0"},
        RefusedOpen{"NegativeSpeed", "", -9600, ErrorCode::BadSpeed, "speed of -9600"},
        RefusedOpen{"SpeedBeyondTheLine", "", LONG_MAX, ErrorCode::BadSpeed, "cannot take"}),
    [](const ::testing::TestParamInfo<RefusedOpen>& info) { return std::string(info.param.name); });

// A FIFO or a file is no serial port, and is not even opened (an open would wake a FIFO's writer).
TEST(SerialPortNode, RefusesAFifoOrAFileUnopened) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    dir.write("file", "not a port");
    for (const std::string name : {"fifo", "file"}) {
        RecordingPort link;
        EXPECT_FALSE(link.opens(dir.file(name), 9600)) << name;
        EXPECT_EQ(link.lastOpenError(), ErrorCode::NotSerial) << name;
    }
    // Nobody opened the FIFO for reading: a writer that does not wait finds no reader.
    EXPECT_LT(::open(dir.file("fifo").c_str(), O_WRONLY | O_NONBLOCK), 0);
    EXPECT_EQ(errno, ENXIO);
}

// Changing speed on the open line: the new rate reaches the driver, what waited at the old one is
// dropped, and a rate the line cannot take leaves the old one.
TEST_F(SerialPortTest, ChangesSpeedWhileOpenAndDropsWhatTheOldSpeedLeft) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
    ASSERT_TRUE(pty_.send(Bytes{0x63, 0x01, 0x02}));
    ASSERT_TRUE(test::eventually([&] { return link.waitReadable(0) == Line::Wait::Readable; }));
    ASSERT_TRUE(link.setSpeed(19200).ok());
    EXPECT_EQ(link.speed(), 19200);
    std::uint8_t buffer[16];
    EXPECT_EQ(link.read(buffer, sizeof buffer), 0u) << "the old speed's bytes were dropped";
    const Result<Done> bad = link.setSpeed(0);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code, ErrorCode::BadSpeed);
    EXPECT_EQ(link.speed(), 19200);
}

// The look for programs that have the port open without a lock is taken once per census: a search
// shares one among its ports, however many opens it makes.
TEST_F(SerialPortTest, OpensOfOneSearchShareOneLookAtProc) {
    HolderSearch shared;
    shared.census = std::make_shared<HolderCensus>();
    const std::uint64_t before = HolderCensus::walks();
    for (int i = 0; i < 3; ++i) {
        RecordingPort link;
        link.setHolderSearch(shared);
        ASSERT_TRUE(link.opens(pty_.path(), 9600)) << link.lastOpenErrorText();
    }
    EXPECT_EQ(HolderCensus::walks() - before, 1u);
    RecordingPort alone;  // an Open of its own looks afresh
    ASSERT_TRUE(alone.opens(pty_.path(), 9600));
    EXPECT_EQ(HolderCensus::walks() - before, 2u);
}

class SerialLinkSpeed : public SerialPortTest, public ::testing::WithParamInterface<long> {};

TEST_P(SerialLinkSpeed, StandardAndCustomRatesReachTheDriver) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), GetParam())) << link.lastOpenErrorText();
    EXPECT_EQ(link.speed(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rates, SerialLinkSpeed, ::testing::Values(1200L, 9600L, 115200L, 31250L, 250000L));

// Root opens anything, so each open runs in a child that has become "nobody". A group is named only
// where joining it gives access: a device its group may read and write. A pseudo-terminal (root's,
// 0600 or 0620: its group may at most write) names none and says who can help instead.
TEST_F(SerialPortTest, PermissionDeniedNamesAGroupOnlyWhereJoiningItHelps) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root rights, to give a device to a group and to become nobody";
    const group* dialout = getgrnam("dialout");
    if (!dialout) GTEST_SKIP() << "no group dialout here";
    test::ScratchDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // nobody may look inside
    // A second node of the pseudo-terminal, given to the group "dialout" as a serial port is.
    struct stat terminal {};
    ASSERT_EQ(stat(pty_.path().c_str(), &terminal), 0);
    const std::string groupDevice = dir.file("ttyGROUP");
    ASSERT_EQ(mknod(groupDevice.c_str(), S_IFCHR | 0660, terminal.st_rdev), 0);
    ASSERT_EQ(chown(groupDevice.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    ASSERT_EQ(chmod(groupDevice.c_str(), 0660), 0);
    const struct {
        std::string device;
        const char* says;
        const char* never;
    } rows[] = {
        {groupDevice, "join the group \"dialout\"", "ask an administrator"},
        {pty_.path(), "ask an administrator", "join the group"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
            RecordingPort link;
            const bool opened = link.opens(row.device, 9600);
            const std::string& text = link.lastOpenErrorText();
            const bool saysWhy = text.find(row.says) != std::string::npos && text.find(row.never) == std::string::npos;
            _exit(!opened && link.lastOpenError() == ErrorCode::PermissionDenied && saysWhy ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become user nobody here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the open was not refused for permission with " << row.says;
    }
}

TEST_F(SerialPortTest, ReadOnAnIdleLineReturnsAtOnce) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600));
    std::uint8_t buffer[256];
    EXPECT_EQ(link.read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(link.gone());
}

// Raw: every byte value crosses unchanged both ways, including those a terminal would act on
// (CR, LF, XON, XOFF, interrupt, erase).
TEST_F(SerialPortTest, CarriesEveryByteUnchangedBothWays) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600));
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    EXPECT_TRUE(link.write(all.data(), all.size()));
    EXPECT_EQ(pty_.receive(all.size()), all);

    ASSERT_TRUE(pty_.send(all));
    Bytes got;
    test::eventually([&] {
        std::uint8_t buffer[100];
        const std::size_t n = link.read(buffer, sizeof buffer);
        EXPECT_LE(n, sizeof buffer);
        got.insert(got.end(), buffer, buffer + n);
        return got.size() >= all.size();
    });
    EXPECT_EQ(got, all);
}

// The unit stops reading: the line fills up, and Write gives up (within its 3000 ms) with a time-out.
TEST_F(SerialPortTest, WriteToAPeerThatNeverReadsGivesUp) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600));
    // A line whose output is suspended takes no byte at all, like a peer that has stopped reading
    // with every buffer on the way full; filling the buffers instead races the kernel's flushing.
    ASSERT_EQ(::tcflow(link.waitHandle(), TCOOFF), 0);
    const FrameBytes frame = RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes;
    const Result<Done> stalled = link.write(frame.data(), frame.size());
    ASSERT_FALSE(stalled);
    EXPECT_EQ(stalled.error().code, ErrorCode::WriteTimedOut);
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.gone());
    ASSERT_EQ(::tcflow(link.waitHandle(), TCOON), 0);
    EXPECT_TRUE(link.write(frame.data(), frame.size()));
}

// The line's output is stopped and a write waits its 3 s for it: an answer that arrives meanwhile
// is read at once, not after the write gives up.
TEST_F(SerialPortTest, AnAnswerIsReadWhileAWriteWaitsOnAStoppedLine) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600));
    ASSERT_EQ(::tcflow(link.waitHandle(), TCOOFF), 0);
    std::atomic<bool> writing{false};
    std::atomic<bool> writeReturned{false};
    std::thread writer([&] {
        const FrameBytes frame = RequestFrame::create(CMD_FLOOR_QUERY, 0x12).bytes;
        writing = true;
        (void)link.write(frame.data(), frame.size());
        writeReturned = true;
    });
    while (!writing) std::this_thread::yield();

    const Bytes answer = {0x63, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    ASSERT_TRUE(pty_.send(answer));
    Bytes got;
    test::eventually([&] {
        std::uint8_t buffer[16];
        const std::size_t n = link.read(buffer, sizeof buffer);
        got.insert(got.end(), buffer, buffer + n);
        return got.size() >= answer.size();
    });
    EXPECT_FALSE(writeReturned) << "the read waited for the stalled write";
    ASSERT_EQ(::tcflow(link.waitHandle(), TCOON), 0);
    writer.join();
    EXPECT_EQ(got, answer);
}

TEST_F(SerialPortTest, NoticesThatTheDeviceWentAway) {
    RecordingPort link;
    ASSERT_TRUE(link.opens(pty_.path(), 9600));
    pty_.hangUp();
    std::uint8_t buffer[16];
    EXPECT_EQ(link.read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(link.gone());
    link.close();
    EXPECT_FALSE(link.isOpen());
}

TEST_F(SerialPortTest, ReadAndWriteOnAClosedPortMoveNothing) {
    RecordingPort link;
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(link.read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(link.write(buffer, sizeof buffer));
    EXPECT_EQ(link.speed(), 0);
}

}  // namespace
}  // namespace liftdesk
