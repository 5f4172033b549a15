// The unit served on a real pseudo-terminal, in this process.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <mutex>

#include "sim/sim_server.h"
#include "tests/support/eventually.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/run_in_child.h"
#include "tests/support/pty_pair.h"
#include "tests/sim/unit_scripts.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::PtyClient;

// A query that changes nothing in the unit, so any test can send it to see whether the unit still
// answers and whether older answers are left over.
constexpr const char* kQuery12 = "82 02 12 8F FF FF FF A0";
constexpr const char* kQuery12Answer = "63 02 12 8F FF FF FF 60";

// A running unit with a client connected to it, in a directory of its own. Members are destroyed
// from the last to the first: the client closes, then the server stops, and only then do the log
// and its mutex go, which the server's callback uses. Keep that order.
struct Served {
    test::ScratchDir dir;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::unique_ptr<SimServer> server;
    std::unique_ptr<PtyClient> client;

    // The work is in start() because the ASSERT macros return from the function they stand in and
    // do not compile in a constructor. A failure there is recorded but does not end the test that
    // made the object.
    explicit Served(SimOptions options = {}) { start(std::move(options)); }

    // Also restarts the unit, with other options if wanted. The old client and server go first, so
    // that the old link is removed before the new server wants the same path.
    void start(SimOptions options) {
        ASSERT_TRUE(dir.ok());
        client.reset();
        server.reset();
        options.linkPath = dir.file("unit");
        // The unit serves while the test waits for its answers, so log lines arrive on another
        // thread and the list needs the lock.
        server = std::make_unique<SimServer>(std::move(options), [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.push_back(line);
        });
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        client = std::make_unique<PtyClient>(dir.file("unit"));
        ASSERT_TRUE(client->ok());
    }
    // Returns a copy made under the lock, so the caller can compare it while the unit goes on
    // logging.
    std::vector<std::string> log() {
        std::lock_guard<std::mutex> lock(logMutex);
        return logLines;
    }
};

// True for a link that leads nowhere, too, which is what a badly stopped unit would leave.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TEST(SimServerSession, AnswersTheWholeSessionThroughTheTerminal) {
    Served s;
    for (const auto& x : test::kFloorSession) {
        SCOPED_TRACE(x.what);
        ASSERT_TRUE(s.client->send(std::string(x.request)));
        // An empty answer in the table marks a request that the unit ignores. Nothing is read for
        // it; an unexpected answer would turn up in place of a later one and fail there.
        if (*x.answer) {
            EXPECT_EQ(s.client->readFrameHex(), x.answer);
        }
    }
    // Rows without an answer left nothing behind: the next answer is the next request's.
    EXPECT_EQ(s.client->exchange(kQuery12), kQuery12Answer);
}

TEST(SimServerSession, SetsAndQueriesEverySetting) {
    Served s;
    for (const auto& setting : test::kSettings) {
        SCOPED_TRACE(setting.name);
        // Just the two ends of the range are tried. The loop runs on int, and the value is
        // narrowed to a byte for the frames.
        for (const int v : {setting.first, setting.last}) {
            const auto value = static_cast<std::uint8_t>(v);
            EXPECT_EQ(s.client->exchange(frameToHex(RequestFrame::create(setting.code, value).bytes)),
                      frameToHex(ResponseFrame::create(setting.code, value, 0x8F).bytes));
            // The answer to a query repeats the query code and carries the stored value in its
            // last data byte, so this shows that the setting was kept and not merely acknowledged.
            EXPECT_EQ(s.client->exchange(frameToHex(RequestFrame::create(setting.code, setting.query).bytes)),
                      frameToHex(ResponseFrame::create(setting.code, setting.query, 0x8F, 0xFF, 0xFF, value).bytes));
        }
    }
}

TEST(SimServerSession, IgnoresBadRequestsAndFindsTheNextGoodOne) {
    Served s;
    // Sent in one write, with the good request following. The noise ends in a lead byte right
    // before another one, so a reader that trusted the first would be out of step; it has to try
    // again from the next byte.
    const Bytes bad = {
        0x82, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA1,  // wrong checksum
        0x83, 0x02, 0x12, 0x8F, 0xFF, 0xFF, 0xFF, 0xA0,  // wrong lead, checksum right for it
        0x00, 0x63, 0x82,                                // noise ending in a lead byte
        0x82, 0x02, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x92,  // port 0
    };
    ASSERT_TRUE(s.client->send(bad));
    EXPECT_EQ(s.client->exchange(kQuery12), kQuery12Answer);
    // The answered query came last, so all the bad bytes have been dealt with by now and none of
    // them changed the unit.
    EXPECT_EQ(s.server->model().revision(), 0u);
}

TEST(SimServerSession, StopRemovesTheLinkAndRefusesAnExistingPath) {
    Served s;
    const std::string link = s.dir.file("unit");
    EXPECT_TRUE(exists(link));
    EXPECT_EQ(s.server->terminalPath().rfind("/dev/pts/", 0), 0u);
    // The client lets go of the terminal before the unit is stopped.
    s.client.reset();
    s.server->stop();
    EXPECT_FALSE(exists(link));

    // A regular file now stands where the link was. The second unit must fail to start and name
    // the path.
    test::writeFile(link, "keep me");
    SimOptions o;
    o.linkPath = link;
    SimServer second(o, [](const std::string&) {});
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find(link), std::string::npos) << error;
    // Stopping a unit that did not start must be harmless: the path is not its own link, so the
    // file there has to survive.
    second.stop();
    EXPECT_EQ(test::readFile(link), "keep me");
}

TEST(SimServerSession, TakesOverOnlyALinkLeftByAKilledUnit) {
    test::ScratchDir dir;
    const std::string link = dir.file("unit");
    SimOptions o;
    o.linkPath = link;
    std::string error;

    // Left behind by a unit that was killed.
    ASSERT_EQ(symlink(dir.file("gone").c_str(), link.c_str()), 0);
    // The link points to a name that does not exist, so nothing can be using it and the new unit
    // may replace it.
    SimServer taker(o, [](const std::string&) {});
    ASSERT_TRUE(taker.start(error)) << error;
    EXPECT_TRUE(PtyClient(link).ok());
    // Noted before stop(), to build the next leftover link from it.
    const std::string firstTerminal = taker.terminalPath();
    taker.stop();

    // Killed while serving: its link still names its terminal, whose number the system is likely
    // to hand to the next unit, so the link may well point at the new unit's own terminal.
    ASSERT_EQ(symlink(firstTerminal.c_str(), link.c_str()), 0);
    SimServer restarted(o, [](const std::string&) {});
    ASSERT_TRUE(restarted.start(error)) << error;
    EXPECT_TRUE(PtyClient(link).ok());
    restarted.stop();

    test::writeFile(dir.file("here"), "x");
    // This link leads to an existing regular file. It is not a leftover of a unit, so it must be
    // refused like any other taken path.
    ASSERT_EQ(symlink(dir.file("here").c_str(), link.c_str()), 0);
    SimServer refused(o, [](const std::string&) {});
    EXPECT_FALSE(refused.start(error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    // Reading goes through the link, so this shows that both the link and its target are still
    // there.
    EXPECT_EQ(test::readFile(link), "x");
}

TEST(SimServerState, SurvivesARestart) {
    Served s;
    SimOptions o;
    o.statePath = s.dir.file("unit.ini");
    // The constructor has already started a unit without a state file; this replaces it with one
    // that has one, in the same directory.
    s.start(o);
    EXPECT_EQ(s.client->exchange("82 01 03 BF FF F1 23 DA"), "63 01 03 BF FF F1 23 5A");
    EXPECT_EQ(s.client->exchange("82 0B 14 9F FF FF F7 B7"), "63 0B 14 9F FF FF F7 75");
    EXPECT_EQ(s.client->exchange("82 05 F1 8F FF FF FF 86"), "63 05 F1 8F FF FF FF 86");
    // Saved before the acknowledgement leaves, so the file is current once it has arrived.
    EXPECT_EQ(IniDocument::load(o.statePath).get("Floors", "Port3"), "123");

    // A new server with the same state file; what it knows of the earlier exchanges can come from
    // that file alone.
    s.start(o);
    EXPECT_EQ(s.client->exchange("82 02 03 8F FF FF FF 91"), "63 02 03 BF FF F1 23 59");
    EXPECT_EQ(s.client->exchange("82 0C 14 8F FF FF FF AC"), "63 0C 14 9F FF FF F7 74");
    // The query returns F1, the value set by the last exchange before the restart.
    EXPECT_EQ(s.client->exchange("82 05 FF 8F FF FF FF 90"), "63 05 FF 8F FF FF F1 86");
}

TEST(SimServerState, RefusesAStateFileItCannotRead) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: an unreadable file is readable anyway";
    test::ScratchDir dir;
    const std::string path = dir.file("locked.ini");
    test::writeFile(path, "[Floors]\nPort3=123\n");
    // Takes away all permissions, so that opening fails for an ordinary user. Root is not held
    // back by them, hence the skip above.
    chmod(path.c_str(), 0);
    SimOptions o;
    o.linkPath = dir.file("unit");
    o.statePath = path;
    SimServer server(o, [](const std::string&) {});
    std::string error;
    EXPECT_FALSE(server.start(error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A refused start must leave no link behind, or other programs would take the unit for a
    // running one.
    EXPECT_FALSE(exists(o.linkPath));
}

// A state file that cannot be read as a whole is refused with the reason and left as it is: a
// unit started from part of it would overwrite it with its factory state. Each row runs in a child
// that an alarm ends, as a FIFO once made the unit wait forever.
TEST(SimServerState, RefusesAStateFileItCannotReadAsAWholeAndLeavesIt) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("huge.ini"), "[Floors]\nPort3=123\n");
    ASSERT_EQ(truncate(dir.file("huge.ini").c_str(), 6700000), 0);
    test::writeFile(dir.file("binary.ini"), "[Floors]\nPort3=\xFF\xFE\x80\n");
    // Opening a FIFO to read waits until someone opens it to write, and no one does here.
    ASSERT_EQ(mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.ini").c_str(), 0755), 0);
    // Through a link of our own: a build that still replaced its state file, run as root, would
    // replace only the link, never the system's /dev/null.
    ASSERT_EQ(symlink("/dev/null", dir.file("null.ini").c_str()), 0);
    // The reason is the exact end of the message, after "cannot read PATH: ".
    const struct {
        std::string path;
        const char* reason;
    } rows[] = {
        {dir.file("huge.ini"), "is larger than 4 MiB"},
        {dir.file("binary.ini"), "is neither UTF-8 nor GB18030 text"},
        {dir.file("fifo.ini"), "is a FIFO, not a regular file"},
        {dir.file("folder.ini"), "is a directory"},
        {dir.file("null.ini"), "is a device, not a regular file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        struct stat before {};
        // Follows links, so for null.ini this describes the device and not the link.
        ASSERT_EQ(stat(row.path.c_str(), &before), 0);
        const test::ChildOutcome outcome = test::runInChild([&] {
            // The alarm's default action ends the process, so a start that hangs fails its row
            // after 30 seconds and the remaining rows still run.
            alarm(30);
            SimOptions o;
            o.linkPath = dir.file("unit");
            o.statePath = row.path;
            SimServer server(o, [](const std::string&) {});
            std::string error;
            // Passes when the start fails, the message matches in full and no link is left.
            if (!server.start(error) && error == "cannot read " + row.path + ": " + row.reason && !exists(o.linkPath))
                return 0;
            // The parent sees no more than how the child ended, so the message it got is printed
            // here.
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        });
        EXPECT_EQ(outcome, test::ChildOutcome::Passed) << test::describe(outcome);
        struct stat after {};
        ASSERT_EQ(stat(row.path.c_str(), &after), 0);
        // Writing a new file and renaming it over the old one would keep the name but change the
        // inode number, so this catches a replacement even of equal size.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // The size alone would not show bytes changed in place.
    EXPECT_EQ(test::readFile(dir.file("binary.ini")), "[Floors]\nPort3=\xFF\xFE\x80\n");
}

TEST(SimServerState, SavesThroughASymbolicLinkAndRefusesAHardLinkedFile) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    test::writeFile(dir.file("real.ini"), "[Floors]\nPort3=123\n");
    // The target is relative and is resolved from the directory the link lies in, so saving has to
    // work with such a link as well.
    ASSERT_EQ(symlink("real.ini", dir.file("state.ini").c_str()), 0);
    {
        // This unit keeps its link in its own directory; the state file stays outside, so it
        // outlives the block.
        Served s;
        SimOptions o;
        o.statePath = dir.file("state.ini");
        s.start(o);
        EXPECT_EQ(s.client->exchange("82 02 03 8F FF FF FF 91"), "63 02 03 BF FF F1 23 59");
    }
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("state.ini").c_str(), &st), 0);
    // Renaming a new file over the link's own path would have turned it into a regular file and
    // left real.ini out of date.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The file began with a [Floors] section alone, so [Unit] can only come from a save, and it
    // landed in the target.
    EXPECT_NE(test::readFile(dir.file("real.ini")).find("[Unit]"), std::string::npos) << "saved at start";

    // Gives the target a second name. A save that replaces the file would leave this name with the
    // old content, so the unit refuses.
    ASSERT_EQ(link(dir.file("real.ini").c_str(), dir.file("second.ini").c_str()), 0);
    SimOptions o;
    o.linkPath = dir.file("unit");
    o.statePath = dir.file("state.ini");
    SimServer server(o, [](const std::string&) {});
    std::string error;
    EXPECT_FALSE(server.start(error));
    EXPECT_EQ(error, "cannot write " + o.statePath + ": has 2 hard links, which replacing it would split: left as it is");
}

TEST(SimServerState, RefusesAStateFileItCannotWrite) {
    test::ScratchDir dir;
    SimOptions o;
    o.linkPath = dir.file("unit");
    o.statePath = dir.file("no/such/dir/unit.ini");
    SimServer server(o, [](const std::string&) {});
    std::string error;
    // The failure has to come at the start, before the unit has taken settings that it could not
    // save.
    EXPECT_FALSE(server.start(error));
    EXPECT_NE(error.find(o.statePath), std::string::npos) << error;
    EXPECT_FALSE(exists(o.linkPath));
}

TEST(SimServerFaults, CorruptEverySpoilsEveryNthChecksum) {
    SimOptions o;
    o.corruptEvery = 2;
    Served s(o);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(s.client->send(std::string(kQuery12)));
        const Bytes b = s.client->read(kFrameSize);
        ASSERT_EQ(b.size(), kFrameSize);
        FrameBytes f{};
        std::copy(b.begin(), b.end(), f.begin());
        // Answers 2 and 4 are spoiled, 1 and 3 are not.
        EXPECT_EQ(hasMatchingChecksum(f), n % 2 == 1) << n;
        // Seven bytes in hex with six spaces between them make 20 characters, which leaves out the
        // checksum.
        EXPECT_EQ(frameToHex(f).substr(0, 20), std::string(kQuery12Answer).substr(0, 20)) << n;
    }
}

TEST(SimServerFaults, NoisePrecedesEachAnswer) {
    SimOptions o;
    o.noise = 5;
    Served s(o);
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(s.client->send(std::string(kQuery12)));
        // Five noise bytes and a frame of eight. A second round that began with leftover bytes
        // would not end in the right answer.
        const Bytes b = s.client->read(13);
        ASSERT_EQ(b.size(), 13u);
        FrameBytes tail{};
        std::copy(b.begin() + 5, b.end(), tail.begin());
        EXPECT_EQ(frameToHex(tail), kQuery12Answer);
    }
    // Nothing follows the last answer, so noise is sent before a frame and not after it.
    EXPECT_TRUE(s.client->readSome(std::chrono::milliseconds(100)).empty());
}

TEST(SimServerFaults, SplitSendsTheFirstHalfAlone) {
    SimOptions o;
    o.splitMs = 400;
    Served s(o);
    ASSERT_TRUE(s.client->send(std::string(kQuery12)));
    // The second half cannot be there yet when the first arrives: it leaves 400 ms later.
    EXPECT_EQ(s.client->readSome(test::kPatience).size(), 4u);
    // The other four bytes do come, after the gap.
    EXPECT_EQ(s.client->read(4).size(), 4u);
}

TEST(SimServerFaults, DelayHoldsTheAnswerBack) {
    SimOptions o;
    o.delayMs = 400;
    Served s(o);
    ASSERT_TRUE(s.client->send(std::string(kQuery12)));
    // Looks without waiting. The answer is 400 ms away, which leaves room for a slow machine
    // between sending and looking.
    EXPECT_TRUE(s.client->readSome(std::chrono::milliseconds(0)).empty());
    EXPECT_EQ(s.client->readFrameHex(), kQuery12Answer);
}

TEST(SimServerFaults, HoldAnswersSendsEachAnswerWithALaterRequest) {
    SimOptions o;
    // One answer is kept back, so each request releases the answer to the one before it.
    o.holdAnswers = 1;
    Served s(o);
    ASSERT_TRUE(s.client->send(std::string("82 01 03 BF FF F1 23 DA")));
    // Taken (the floor is stored), but not answered while no other request has come.
    ASSERT_TRUE(test::eventually([&] { return s.server->model().floor(3) == "123"; }));
    EXPECT_TRUE(s.client->readSome(std::chrono::milliseconds(300)).empty());
    // The next request brings the answer to the first; its own stays held.
    ASSERT_TRUE(s.client->send(std::string(kQuery12)));
    EXPECT_EQ(s.client->readFrameHex(), "63 01 03 BF FF F1 23 5A");
    EXPECT_TRUE(s.client->readSome(std::chrono::milliseconds(300)).empty());
}

// Paced by answer: the answer is written whole once its last byte would have arrived (its due
// time is the scheduler's, tested there), not byte by byte on a timer each.
TEST(SimServerFaults, BaudPacesByAnswerNotByByte) {
    SimOptions o;
    o.baud = 300;  // 33 ms a byte
    Served s(o);
    ASSERT_TRUE(s.client->send(std::string(kQuery12)));
    // Eight bytes at 33 ms take about 267 ms, after which a single read finds all of them. Written
    // one at a time, the first read would return a single byte.
    EXPECT_EQ(s.client->readSome(test::kPatience).size(), kFrameSize);
}

TEST(SimServerFaults, SilentNeverAnswersButStillListens) {
    SimOptions o;
    o.silent = true;
    Served s(o);
    ASSERT_TRUE(s.client->send(std::string("82 01 03 BF FF F1 23 DA")));
    ASSERT_TRUE(s.client->send(std::string(kQuery12)));
    // This wait also gives the unit time to take both requests, on which the check of the stored
    // floor relies.
    EXPECT_TRUE(s.client->readSome(std::chrono::milliseconds(300)).empty());
    EXPECT_EQ(s.server->model().floor(3), "123");
}

TEST(SimServerVerbose, LogsEachRequestAndAnswerDecoded) {
    SimOptions o;
    o.verbose = true;
    o.corruptEvery = 2;
    Served s(o);
    EXPECT_EQ(s.client->exchange("82 01 03 BF FF F1 23 DA"), "63 01 03 BF FF F1 23 5A");
    // Two bytes that form no request. They bring no answer and show up in the log as skipped.
    s.client->send(Bytes{0x00, 0x01});
    // The unit gives no answer to this, so it is sent without waiting; the next answer to arrive
    // belongs to the query. It does not count towards corruptEvery either: the query's answer is
    // the second one, and so the one spoiled.
    s.client->send(std::string("82 0A 06 8F FF FF FF 9C"));  // refused
    // Its checksum is spoiled on purpose, so just its arrival is checked here; the bytes are
    // compared in the log.
    EXPECT_FALSE(s.client->exchange(kQuery12).empty());
    const std::vector<std::string> expected = {
        "<- 82 01 03 BF FF F1 23 DA  floor set, port 3, floor 123",
        "-> 63 01 03 BF FF F1 23 5A  floor set, port 3 stored",
        "   skipped 2 byte(s) that form no request",
        "<- 82 0A 06 8F FF FF FF 9C  port function, set 6",
        "   ignored: no answer",
        "<- 82 02 12 8F FF FF FF A0  floor query, port 12",
        "-> 63 02 12 8F FF FF FF 9F  floor query, port 12, no floor (checksum spoiled)",
    };
    // Compared as soon as the last answer has arrived, which relies on a line being logged before
    // its answer is written.
    EXPECT_EQ(s.log(), expected);
}

}  // namespace
}  // namespace liftdesk
