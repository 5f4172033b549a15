// A site file read and checked, and every unit of a site read at once: lines in parallel, units on
// one line in turn, each compared with its profile; liftctl's site commands' words and statuses.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sstream>

#include "cli/site_command.h"
#include "client/site_file.h"
#include "client/site_status.h"
#include "fake_line.h"
#include "files/ini_file.h"
#include "protocol/request_encoder.h"
#include "sim/unit_model.h"
#include "tests/support/hex.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk {
namespace {

using test::Bytes;
using test::FakeLine;

// The folder is put in front of relative profile names, so it ends in a slash: "lobby.ini" becomes
// "/site/lobby.ini".
Result<Site, SiteRefusal> siteOf(const std::string& text, const std::string& folder = "/site/") {
    return readSite(IniDocument::parse(text), folder);
}

// One text packs in the spellings a hand-written file may hold: a byte order mark, section and key
// names in either case, spaces before a comment, and a comment line between units. A ';' after a
// space starts a comment and the value loses the spaces before it, so Name is "Tower A".
TEST(SiteFile, ReadsEachUnitWithItsLineProfileAndLocation) {
    const auto site = siteOf(
        "\xEF\xBB\xBF[Site]\nName=Tower A ; the north tower\nTechnician=Li Wei\n\n"
        "[Unit Lobby]\nPort=/dev/ttyUSB0        ; or COM3\nBaud=19200\nProfile=lobby.ini\nLocation=Ground floor\n"
        "; a converter\n[unit 大堂]\nport=tcp://192.168.1.20:4001\nprofile=/abs/hall.ini\n"
        "[Unit Roof]\nPort=/dev/ttyUSB0\nLocation=Floor 30;east\n");
    ASSERT_TRUE(site) << siteRefusalText(site.error());
    EXPECT_EQ(site.value().name, "Tower A");
    EXPECT_EQ(site.value().technician, "Li Wei");
    const std::vector<SiteUnit>& units = site.value().units;
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].name, "Lobby");
    EXPECT_EQ(units[0].port, "/dev/ttyUSB0");
    EXPECT_EQ(units[0].baud, 19200);
    EXPECT_EQ(units[0].profile, "lobby.ini");
    EXPECT_EQ(units[0].profilePath, "/site/lobby.ini");
    EXPECT_EQ(units[0].location, "Ground floor");
    // The unit's line is that of its section heading: [Site], Name, Technician and a blank line
    // come before it.
    EXPECT_EQ(units[0].line, 5);
    EXPECT_EQ(units[1].name, "大堂");
    EXPECT_EQ(units[1].baud, 9600) << "the default";
    // An absolute profile path is kept as it stands; the folder is not put in front.
    EXPECT_EQ(units[1].profilePath, "/abs/hall.ini");
    EXPECT_EQ(units[2].port, "/dev/ttyUSB0") << "two units may share a line";
    EXPECT_EQ(units[2].location, "Floor 30;east") << "a ';' within a word is text";
    EXPECT_EQ(units[2].profile, "");
}

TEST(SiteFile, RefusesEveryFaultWithItsLine) {
    const struct {
        const char* text;
        SiteProblem problem;
        int line;
        const char* says;
    } rows[] = {
        {"[Site]\nName=A\n[Unit A]\nProt=/dev/x\n", SiteProblem::UnknownKey, 4, "line 4: unknown key 'Prot' in [Unit A]"},
        {"[Site]\nOwner=B\n[Unit A]\nPort=x\n", SiteProblem::UnknownKey, 2, "([Site] has Name and Technician)"},
        {"[Unit A]\nPort=x\n[Units B]\nPort=y\n", SiteProblem::UnknownSection, 3, "unknown section [Units B]"},
        {"[Unit   ]\nPort=x\n", SiteProblem::UnitWithoutName, 1, "names no unit"},
        {"[Unit A]\nBaud=9600\n", SiteProblem::PortMissing, 1, "[Unit A] has no Port="},
        {"[Unit A]\nPort=  ; nothing\n", SiteProblem::EmptyValue, 2, "Port= in [Unit A] is empty"},
        {"[Unit A]\nPort=x\nBaud=0\n", SiteProblem::BadBaud, 3, "Baud=0 in [Unit A] is not a line speed"},
        {"[Unit A]\nPort=x\nBaud=4000001\n", SiteProblem::BadBaud, 3, "not a line speed"},
        {"[Unit A]\nPort=x\nBaud=96OO\n", SiteProblem::BadBaud, 3, "not a line speed"},
        {"[Unit A]\nPort=x\n[unit a]\nPort=y\n", SiteProblem::Layout, 3, "line 3: section [unit a] appears a second time"},
        {"[Unit A]\nPort=x\nport=y\n", SiteProblem::Layout, 3, "line 3"},
        {"[Site]\nName=Empty\n", SiteProblem::NoUnits, 0, "names no unit"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto site = siteOf(row.text);
        ASSERT_FALSE(site);
        EXPECT_EQ(site.error().problem, row.problem);
        EXPECT_EQ(site.error().line, row.line);
        EXPECT_NE(siteRefusalText(site.error()).find(row.says), std::string::npos) << siteRefusalText(site.error());
    }
}

// Each forbidden character becomes one '_', so the seven after "c" give seven. Dots stay within a
// longer name, where they lead nowhere once the slashes are gone, but a name that is only ".." is
// replaced as a whole.
TEST(SiteFile, AUnitsProfileFileNameHoldsNoPathOrForbiddenCharacter) {
    EXPECT_EQ(unitProfileFileName("Lobby"), "Lobby.ini");
    EXPECT_EQ(unitProfileFileName("大堂"), "大堂.ini");
    EXPECT_EQ(unitProfileFileName("../etc/passwd"), ".._etc_passwd.ini");
    EXPECT_EQ(unitProfileFileName("a\\b:c*?\"<>|\n"), "a_b_c_______.ini");
    EXPECT_EQ(unitProfileFileName(".."), "_.ini");
}

// A unit model behind a scripted line; silent units answer nothing.
struct FakeUnit {
    UnitModel model;
    bool silent = false;
    std::mutex lock;  // a unit on a shared line is read by one worker at a time; checked below
};

// A Transport with a UnitModel at its far end: what is sent goes to the scripted line, whose
// callback hands the request to the model and returns the answer's bytes. It keeps only a
// reference, so the FakeUnit must outlive it. The model's values stay when the line is closed, so
// a test can set them beforehand and run a command several times on the same unit.
class UnitLine : public Transport {
public:
    explicit UnitLine(FakeUnit& unit)
        : line_([&unit](const FrameBytes& request) {
              // Looked up for each request, not when the line opens. Empty bytes stand for no
              // answer, the same as when the model itself returns none.
              if (unit.silent) return Bytes();
              const std::optional<ResponseFrame> answer = unit.model.handle(RequestFrame{request});
              return answer ? test::bytesOf(answer->bytes) : Bytes();
          }) {}
    bool send(const std::uint8_t* data, std::size_t count) override { return line_.send(data, count); }
    long receive(std::uint8_t* buffer, std::size_t capacity, int waitMs) override {
        // The scripted line keeps a clock of its own; a silent unit's wait passes at once in it.
        return line_.receive(buffer, capacity, waitMs > 5 ? 5 : waitMs);
    }

private:
    FakeLine line_;
};

// Lines by port name; counts how many of each are open at once.
class FakeLines {
public:
    // The returned function and the lines it opens point back to this object, which must outlive
    // them both. It may be called from several threads at once, so the counts are changed under
    // mutex_.
    SiteLineOpener opener() {
        return [this](const std::string& port, long) -> Result<std::unique_ptr<Transport>> {
            // A busy port is refused before anything is counted, and needs no entry in units. The
            // holder given here is what the command's sentence is later checked for.
            if (busy.count(port)) {
                Error e{ErrorCode::InUse};
                e.subject = port;
                e.holder = "minicom (pid 12)";
                return e;
            }
            {
                // A unique_lock, because the wait below has to release the mutex: otherwise the
                // second opener could never get in to raise opened_.
                std::unique_lock<std::mutex> hold(mutex_);
                const int now = ++open_[port];
                // Keeps the highest count seen: open, close, open again leaves 1, while two lines
                // open together leave 2 even after both close.
                mostAtOnce_[port] = std::max(mostAtOnce_[port], now);
                ++opened_;
                // Wakes the first opener, if it waits. That wait ends after 20 seconds at the
                // latest, so a reader that takes lines one after another makes the test fail with
                // parallel still false instead of hanging.
                changed_.notify_all();
                // The first line opened waits for a second one to open beside it: lines are read at once.
                if (waitForSecondLine && opened_ == 1)
                    parallel = changed_.wait_for(hold, std::chrono::seconds(20), [this] { return opened_ >= 2; });
            }
            // Lowers the port's count when the code under test destroys the transport, so a line
            // counts as open for exactly as long as it is owned. Being local to a member function,
            // it may use the private members of FakeLines.
            struct Counted : UnitLine {
                Counted(FakeUnit& unit, FakeLines& lines, std::string port) : UnitLine(unit), lines_(lines), port_(std::move(port)) {}
                ~Counted() override {
                    std::lock_guard<std::mutex> hold(lines_.mutex_);
                    --lines_.open_[port_];
                }
                FakeLines& lines_;
                std::string port_;
            };
            // The tests make the entry for each port that can be opened before they start a
            // command. This lookup is outside the lock, so it must find an entry and not insert
            // one while another thread uses the map.
            return std::unique_ptr<Transport>(std::make_unique<Counted>(units[port], *this, port));
        };
    }
    int mostAtOnce(const std::string& port) {
        std::lock_guard<std::mutex> hold(mutex_);
        return mostAtOnce_[port];
    }

    // A map keeps its elements in place when others are added, so the reference held by an open
    // line stays valid.
    std::map<std::string, FakeUnit> units;
    std::set<std::string> busy;
    bool waitForSecondLine = false;
    // Written by the first opener alone, and only when waitForSecondLine is set: true when a
    // second opening came within the wait.
    bool parallel = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> open_, mostAtOnce_;
    // Openings in total, never lowered, unlike open_: the first opener still sees the second line
    // when that one has already closed again.
    int opened_ = 0;
};

// B stands between the two units of lineA, so a reader that merely goes through the site in order,
// or starts a thread for each unit, fails one of the checks. A2 must still come last in the
// result, though it shares its line with A1.
TEST(SiteStatus, LinesAreReadAtOnceAndUnitsOnOneLineInTurn) {
    const auto site = siteOf("[Unit A1]\nPort=lineA\n[Unit B]\nPort=lineB\n[Unit A2]\nPort=lineA\n");
    ASSERT_TRUE(site);
    FakeLines lines;
    // Naming a port here creates its unit, with the model's starting values.
    lines.units["lineA"];
    lines.units["lineB"];
    lines.waitForSecondLine = true;
    SiteOptions options;
    options.timeoutMs = 50;
    const std::vector<UnitState> states = readSiteUnits(site.value(), lines.opener(), options);
    EXPECT_TRUE(lines.parallel) << "the second line was not opened while the first was in hand";
    EXPECT_EQ(lines.mostAtOnce("lineA"), 1) << "two units of one line were read at once";
    ASSERT_EQ(states.size(), 3u);
    for (const UnitState& state : states) {
        EXPECT_TRUE(state.answers()) << state.unit->name;
        EXPECT_TRUE(state.good());
        // Seven settings (docking, system, card, unlock1, unlock2, call, function) and sixteen
        // floors, port1 to port16, make 23.
        EXPECT_EQ(state.held->valueCount(), 23u) << "every setting and floor read";
    }
    EXPECT_EQ(states[2].unit->name, "A2") << "in the site's order";
}

// Runs the site commands in process on a scratch folder and fake lines, with the output caught in
// strings. Units keep their state between two runs in one test.
class SiteCommand : public testing::Test {
protected:
    int run(const std::string& action, bool json = false) {
        // Emptied first, so that each run's output is checked by itself.
        out_.str("");
        err_.str("");
        SiteCommandContext c;
        c.action = action;
        c.siteFile = dir_.file("site.ini");
        c.folder = dir_.file("dump");
        c.json = json;
        // With no retries a silent unit gets a single attempt, which is where the expected "after
        // 1 attempt of 20 ms" comes from.
        c.options.timeoutMs = 20;
        c.options.retries = 0;
        c.openLine = lines_.opener();
        c.out = &out_;
        c.err = &err_;
        return runSiteCommand(c);
    }
    void writeSite(const std::string& text) { test::writeFile(dir_.file("site.ini"), text); }

    test::ScratchDir dir_;
    FakeLines lines_;
    std::ostringstream out_, err_;
};

// Each unit shows a different outcome on a line of its own, so a failure of one must not keep the
// others from being reported.
TEST_F(SiteCommand, StatusSaysPerUnitWhetherItAnswersAndHoldsItsProfile) {
    ASSERT_TRUE(dir_.ok());
    // An empty port3= is a value to compare: it asks for no floor. A port that the profile leaves
    // out is not compared.
    test::writeFile(dir_.file("match.ini"), "[floors]\nport3=\n[settings]\ndocking=disabled\n");
    // Two differences come from this: port3 wants 5 where the unit has no floor, and port4 wants
    // none where the unit is given 77 below.
    test::writeFile(dir_.file("differ.ini"), "[floors]\nport3=5\nport4=\n");
    // There is no port17, so this profile is refused as a whole; the unit is still read and said
    // to answer.
    test::writeFile(dir_.file("broken.ini"), "[floors]\nport17=5\n");
    writeSite("[Site]\nName=Tower\n"
              "[Unit Match]\nPort=l1\nProfile=match.ini\n"
              "[Unit Differ]\nPort=l2\nProfile=differ.ini\n"
              "[Unit Broken]\nPort=l3\nProfile=broken.ini\n"
              "[Unit Missing]\nPort=l4\nProfile=nowhere.ini\n"
              "[Unit Silent]\nPort=l5\nProfile=match.ini\n"
              "[Unit Busy]\nPort=l6\n"
              "[Unit Plain]\nPort=l7\n");
    // Given straight to the model, past the line, so the value is there before the command opens
    // anything. The answer is not needed.
    lines_.units["l2"].model.handle(*encodeRequest(UnitOperation::setFloor(4, "77")));
    lines_.units["l5"].silent = true;
    lines_.busy.insert("l6");
    // Creates the units not yet named; l2 is there already and keeps its 77.
    for (const char* port : {"l1", "l2", "l3", "l4", "l7"}) lines_.units[port];

    // Status 1 means the command ran but some unit did not answer or does not hold its profile; a
    // site file that is refused gives 2.
    EXPECT_EQ(run("status"), 1);
    const std::string out = out_.str();
    EXPECT_NE(out.find("Match (l1): answers, matches match.ini\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Differ (l2): answers, differs from differ.ini in 2 values: [floors] port3 is no floor (the "
                       "profile: 5); [floors] port4 is 77 (the profile: no floor)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Broken (l3): answers; its profile broken.ini: [floors] port17: unknown key"), std::string::npos) << out;
    EXPECT_NE(out.find("Missing (l4): answers; its profile nowhere.ini: "), std::string::npos) << out;
    EXPECT_NE(out.find("Silent (l5): no answer to 'get docking' after 1 attempt of 20 ms (not compared with match.ini)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Busy (l6): "), std::string::npos) << out;
    EXPECT_NE(out.find("minicom (pid 12)"), std::string::npos) << out;
    EXPECT_NE(out.find("Plain (l7): answers\n"), std::string::npos) << out;
    EXPECT_EQ(err_.str(), "");

    // The same units again as JSON: one object a line, in the site's order, so rows[1] is Differ
    // and rows[4] is Silent.
    EXPECT_EQ(run("status", true), 1);
    std::istringstream objects(out_.str());
    std::vector<std::string> rows;
    for (std::string row; std::getline(objects, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 7u) << out_.str();
    EXPECT_EQ(rows[0], "{\"unit\":\"Match\",\"port\":\"l1\",\"baud\":9600,\"answers\":true,\"profile\":\"match.ini\","
                       "\"matches\":true,\"differences\":[],\"ok\":true}");
    // No floor is written as an empty string here, where the plain text says "no floor".
    EXPECT_NE(rows[1].find("\"matches\":false,\"differences\":[{\"section\":\"floors\",\"key\":\"port3\",\"profile\":\"5\","
                           "\"unit\":\"\"}"),
              std::string::npos)
        << rows[1];
    EXPECT_NE(rows[4].find("\"answers\":false,\"error\":\"no answer to 'get docking'"), std::string::npos) << rows[4];

    // Every unit answering and holding its profile: status 0.
    writeSite("[Unit Match]\nPort=l1\nProfile=match.ini\n[Unit Plain]\nPort=l7\n");
    // Plain has no profile to hold; answering is enough for it to count as good.
    EXPECT_EQ(run("status"), 0) << out_.str();
}

// A silent unit costs only its own file: the others are saved and the status tells of the gap. A
// clash of file names, on the other hand, is found before the first line is opened and stops the
// whole dump.
TEST_F(SiteCommand, DumpSavesEachUnitAndRefusesNamesThatMakeOneFile) {
    ASSERT_TRUE(dir_.ok());
    ASSERT_EQ(::mkdir(dir_.file("dump").c_str(), 0700), 0);
    writeSite("[Unit Lobby]\nPort=l1\n[Unit 大堂]\nPort=l2\n[Unit Silent]\nPort=l3\n");
    lines_.units["l1"].model.handle(*encodeRequest(UnitOperation::setFloor(4, "77")));
    lines_.units["l2"];
    lines_.units["l3"].silent = true;
    EXPECT_EQ(run("dump"), 1) << "one unit did not answer";
    EXPECT_NE(out_.str().find("Lobby (l1): dumped 23 values to " + dir_.file("dump/Lobby.ini")), std::string::npos) << out_.str();
    EXPECT_NE(test::readFile(dir_.file("dump/Lobby.ini")).find("port4=77"), std::string::npos);
    EXPECT_FALSE(test::readFile(dir_.file("dump/大堂.ini")).empty());
    EXPECT_NE(out_.str().find("Silent (l3): no answer"), std::string::npos) << out_.str();

    // "a/b" becomes a_b.ini and "A_B" becomes A_B.ini. They differ only in case, which is one file
    // where the file system ignores case, so the second would overwrite the first.
    writeSite("[Unit a/b]\nPort=l1\n[Unit A_B]\nPort=l2\n");
    EXPECT_EQ(run("dump"), 2);
    EXPECT_EQ(out_.str(), "") << "no line opened";
    EXPECT_NE(err_.str().find("would be dumped to one file"), std::string::npos) << err_.str();
}

TEST_F(SiteCommand, AFileThatIsNoSiteIsRefusedBeforeAnyLineOpens) {
    ASSERT_TRUE(dir_.ok());
    writeSite("[Unit A]\nPort=l1\nSpeed=9600\n");
    EXPECT_EQ(run("status"), 2);
    // The message is compared whole: the program's name, the file's path, then the refusal with
    // its line and the keys a unit may have.
    EXPECT_EQ(err_.str(), "liftctl: " + dir_.file("site.ini") +
                              ": line 3: unknown key 'Speed' in [Unit A] (a unit has Port, Baud, Profile and Location)\n");
    EXPECT_EQ(out_.str(), "");
}

// The record: every unit's items against its profile, in HTML (escaped, self-contained), CSV
// (quoted, no formula) and JSON, Chinese text kept; written even when a unit does not answer.
TEST_F(SiteCommand, TheRecordListsEveryItemOfEveryUnitInEachFormat) {
    ASSERT_TRUE(dir_.ok());
    test::writeFile(dir_.file("hall.ini"), "[floors]\nport3=5\n");
    // The values are picked to trip each format: '<' for HTML, a comma and quotes for CSV and
    // JSON, and a Location that starts with '='. The key ends at the first '=', so that value is
    // "=1+1".
    writeSite("[Site]\nName=塔楼 <A>\nTechnician=Li, \"Wei\"\n"
              "[Unit 大堂]\nPort=l1\nProfile=hall.ini\nLocation==1+1\n[Unit Silent]\nPort=l2\n");
    lines_.units["l1"].model.handle(*encodeRequest(UnitOperation::setFloor(3, "7")));
    lines_.units["l2"].silent = true;
    // Builds a context of its own, since a record needs an output file, a format, a time and a
    // version. The time is fixed so that the text can be compared. With no format given the file's
    // extension decides, as for record.html and record.json; record.txt is written as CSV because
    // the format says so.
    const auto record = [&](const std::string& file, const std::string& format = {}) {
        out_.str("");
        SiteCommandContext c;
        c.action = "report";
        c.siteFile = dir_.file("site.ini");
        c.output = dir_.file(file);
        c.format = format;
        c.madeAt = "2026-12-18 14:03";
        c.version = "liftctl 1.0.0";
        c.options.timeoutMs = 20;
        c.options.retries = 0;
        c.openLine = lines_.opener();
        c.out = &out_;
        c.err = &err_;
        const int status = runSiteCommand(c);
        return std::make_pair(status, test::readFile(dir_.file(file)));
    };

    const auto [htmlStatus, html] = record("record.html");
    EXPECT_EQ(htmlStatus, 1) << "written, but one unit did not answer and one differs";
    EXPECT_EQ(out_.str(), "wrote the record of 2 units (1 answered) to " + dir_.file("record.html") + "\n");
    EXPECT_NE(html.find("<title>Commissioning record: 塔楼 &lt;A&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<td>Li, &quot;Wei&quot;</td>"), std::string::npos);
    EXPECT_NE(html.find("<h2>大堂</h2>"), std::string::npos);
    // The unit holds 7 and the profile wants 5: the row shows the unit's value first, then what
    // the profile asks for.
    EXPECT_NE(html.find("<tr class=\"differs\"><td>floors</td><td>port3</td><td>7</td><td>differs: 5</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>settings</td><td>docking</td><td>disabled</td><td></td>"), std::string::npos)
        << "an item the profile does not list";
    EXPECT_NE(html.find("no answer to &#39;get docking&#39;"), std::string::npos);
    EXPECT_NE(html.find("Commissioned by:"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos) << "nothing from outside";
    EXPECT_EQ(html.find("href="), std::string::npos) << "nothing from outside";

    const auto [csvStatus, csv] = record("record.txt", "csv");
    EXPECT_EQ(csvStatus, 1);
    // rfind from position 0 asks whether the text starts so: a byte order mark, then the header,
    // ended by CR LF.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFsite,unit,port,location,section,item,value,profile,state\r\n", 0), 0u);
    // The apostrophe before =1+1 makes a spreadsheet take it as text and not as a formula. The
    // state is quoted because it holds a comma.
    EXPECT_NE(csv.find("塔楼 <A>,大堂,l1,'=1+1,floors,port3,7,differs: 5,\"answers, 1 value differs from its profile\"\r\n"),
              std::string::npos)
        << csv;
    // A silent unit still gets one row: location, section, item, value and profile are the five
    // empty fields between its port and its state.
    EXPECT_NE(csv.find("塔楼 <A>,Silent,l2,,,,,,no answer to 'get docking' after 1 attempt of 20 ms\r\n"), std::string::npos) << csv;

    const auto [jsonStatus, json] = record("record.json");
    EXPECT_EQ(jsonStatus, 1);
    EXPECT_EQ(json.rfind("{\"site\":\"塔楼 <A>\",\"technician\":\"Li, \\\"Wei\\\"\",\"made_at\":\"2026-12-18 14:03\","
                         "\"version\":\"liftctl 1.0.0\",\"units\":[{\"unit\":\"大堂\"",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find("{\"section\":\"floors\",\"key\":\"port3\",\"value\":\"7\",\"against\":\"differs\",\"profile\":\"5\"}"),
              std::string::npos)
        << json;
    // In JSON the silent unit keeps the same shape, with its lists empty, so a reader need not
    // treat it apart.
    EXPECT_NE(json.find("\"unit\":\"Silent\",\"port\":\"l2\",\"baud\":9600,\"location\":\"\",\"profile\":\"\",\"answers\":false,"
                        "\"state\":\"no answer to 'get docking' after 1 attempt of 20 ms\",\"items\":[],\"writes\":[]}"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace liftdesk
