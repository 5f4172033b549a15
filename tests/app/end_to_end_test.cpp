// The real window against the simulated unit over a pseudo-terminal, through the real link and
// receive worker: buttons are clicked, boxes and notices read back.
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "app/application.h"
#include "files/ini_file.h"
#include "session/answer_wait.h"
#include "window/port_rows.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/qt/window_test_support.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

class EndToEnd : public PtyUnitFixture {
protected:
    // Every request here is answered (or its answer spoiled on purpose, and followed by another
    // request). A button's request is sent again when its answer wait ends first, which on a
    // loaded machine can happen to an answer already on its way: one more request for the unit to
    // answer, and the unit's faults count answers. With the longest wait each request goes once.
    void startWindow() {
        dir.write(QStringLiteral("setting.ini"),
                  readFile(dir.settingsPath()) + "\n[Link]\nAnswerWaitMs=" + std::to_string(kMaxAnswerWaitMs) + "\n");
        app = startApp(presenter);
    }
    // The link opens and the status line says so.
    void openLink() {
        ASSERT_NO_FATAL_FAILURE(PtyUnitFixture::openLink());
        ASSERT_EQ(text(C::StatusLine), connectedText());
    }
    // The status line of an open link names the unit's port and speed.
    std::string connectedText() const {
        std::string t = longText("IDD_STATUS_CONNECTED_PORT");
        t.replace(t.find("{port}"), 6, "./unit");
        t.replace(t.find("{speed}"), 7, "9600");
        return t;
    }
    void start(std::vector<std::string> unitOptions = {}) {
        startUnit(std::move(unitOptions));
        startWindow();
        openLink();
    }

    std::string entry(ControlId listId, int index) const {
        return window()->list(listId)->itemText(index).toStdString();
    }

    bool waitText(ControlId id, const std::string& expected) {
        const bool ok = waitFor([&] { return text(id) == expected; });
        EXPECT_TRUE(ok) << "box " << id << " shows \"" << text(id) << "\", expected \"" << expected << "\"";
        return ok;
    }
    bool waitNotice(const std::string& expected) {
        const std::size_t before = seenNotices;
        const bool ok = waitFor([&] { return presenter.notices.size() > before; });
        EXPECT_TRUE(ok) << "no notice, expected \"" << expected << "\"";
        if (!ok) return false;
        seenNotices = presenter.notices.size();
        EXPECT_EQ(presenter.notices.back(), expected);
        EXPECT_EQ(presenter.notices.size(), before + 1) << "more notices than one";
        return presenter.notices.back() == expected;
    }
    // Sets the floor box, sends it, then empties the box and queries it back.
    void setThenQueryFloor(int port, const std::string& floor) {
        set(portRow(port).floorBox, floor);
        click(portRow(port).set);
        waitNotice(shortText("IDD_MESSAGE7"));
        set(portRow(port).floorBox, "");
        click(portRow(port).query);
        waitText(portRow(port).floorBox, floor);
    }
    // A query whose answer is known proves that the unit has answered everything sent before it.
    void syncWithUnit(int port = 16) {
        set(portRow(port).floorBox, "sync");
        click(portRow(port).query);
        ASSERT_TRUE(waitFor([&] { return text(portRow(port).floorBox) != "sync"; }));
    }
    std::size_t seenNotices = 0;
};

TEST_F(EndToEnd, FloorsGoThereAndBackInNormalMode) {
    start();
    setThenQueryFloor(3, "123");
    setThenQueryFloor(12, "45678");  // port 12 travels packed as 0x12 both ways

    click(portRow(3).del);
    waitText(portRow(3).floorBox, "ffffff");
    click(portRow(3).query);
    waitText(portRow(3).floorBox, "");
    click(portRow(12).query);
    set(portRow(12).floorBox, "");
    waitText(portRow(12).floorBox, "45678");  // deleting port 3 left port 12 alone
}

TEST_F(EndToEnd, DeleteAllSendsOnlyWhenConfirmed) {
    start();
    setThenQueryFloor(1, "7");

    presenter.confirm = false;
    click(C::DeleteAllButton);
    std::string question = longText("IDD_ASK_DELETE_ALL");
    question.replace(question.find("{port}"), 6, "./unit");
    ASSERT_EQ(presenter.questions, std::vector<std::string>{question});
    EXPECT_FALSE(window()->link().deleteAllMarked());
    set(portRow(1).floorBox, "");
    click(portRow(1).query);
    waitText(portRow(1).floorBox, "7");  // still set: nothing was deleted
    EXPECT_EQ(presenter.notices.size(), seenNotices);

    presenter.confirm = true;
    click(C::DeleteAllButton);
    waitNotice(shortText("IDD_MESSAGE29"));
    EXPECT_FALSE(window()->link().deleteAllMarked());
    click(portRow(1).query);
    waitText(portRow(1).floorBox, "");
    EXPECT_EQ(text(portRow(1).floorBox), "");  // the delete-all answer never writes "ffffff"
}

struct SettingGroup {
    ControlId list, setButton, queryButton, resultBox;
    int option;
    const char* acknowledgement;
};

// Each group is set to an option other than the factory one, then queried back.
constexpr SettingGroup kGroups[] = {
    {C::DockingModeList, C::DockingModeSetButton, C::DockingModeQueryButton,
     C::DockingModeResultBox, 2, "IDD_MESSAGE16"},
    {C::SystemTypeList, C::SystemTypeSetButton, C::SystemTypeQueryButton,
     C::SystemTypeResultBox, 1, "IDD_MESSAGE13"},
    {C::CardPermissionList, C::CardPermissionSetButton, C::CardPermissionQueryButton,
     C::CardPermissionResultBox, 1, "IDD_MESSAGE9"},
    {C::ElevatorCallList, C::ElevatorCallSetButton, C::ElevatorCallQueryButton,
     C::ElevatorCallResultBox, 2, "IDD_MESSAGE21"},
    {C::PortFunctionList, C::PortFunctionSetButton, C::PortFunctionQueryButton,
     C::PortFunctionResultBox, 2, "IDD_MESSAGE24"},
};

TEST_F(EndToEnd, EverySettingIsSetThenQueriedInEnglishAndInChinese) {
    start();
    for (const SettingGroup& g : kGroups) {
        SCOPED_TRACE(g.list);
        select(g.list, g.option);
        click(g.setButton);
        waitNotice(shortText(g.acknowledgement));
        click(g.queryButton);
        waitText(g.resultBox, entry(g.list, g.option));
    }
    window()->list(C::UnlockTime1List)->setEditText(QStringLiteral("45"));
    click(C::UnlockTime1SetButton);
    waitNotice(shortText("IDD_MESSAGE10"));
    click(C::UnlockTime1QueryButton);
    waitText(C::UnlockTime1ResultBox, "45");
    window()->list(C::UnlockTime2List)->setEditText(QStringLiteral("120"));
    click(C::UnlockTime2SetButton);
    waitNotice(shortText("IDD_MESSAGE11"));
    click(C::UnlockTime2QueryButton);
    waitText(C::UnlockTime2ResultBox, "120");

    pickLanguage(*window(), QStringLiteral("Chinese"));
    ASSERT_EQ(text(C::StatusLine), connectedText());
    for (const SettingGroup& g : kGroups) {
        SCOPED_TRACE(g.list);
        EXPECT_EQ(text(g.resultBox), entry(g.list, g.option));  // re-localised in place
        set(g.resultBox, "");
        click(g.queryButton);
        waitText(g.resultBox, entry(g.list, g.option));
        click(g.setButton);
        waitNotice(shortText(g.acknowledgement));
    }
    EXPECT_NE(
        entry(C::DockingModeList, 2),
        readProfileString(dir.path(QStringLiteral("Language/English.ini")).toStdString(), "String", "IDD1016_ITEM3"));
}

TEST_F(EndToEnd, PortFunctionFourSwitchesToExtensionNumbersAndBack) {
    start();
    set(portRow(2).floorBox, "5");
    select(C::PortFunctionList, 3);
    click(C::PortFunctionSetButton);
    waitNotice(shortText("IDD_MESSAGE25"));
    ASSERT_TRUE(
        waitFor([&] { return window()->extensionMode().load() && window()->control(portRow(1).idBox)->isEnabled(); }));
    waitText(C::FloorHeader, longText("IDD_STATIC_FLOOR"));
    waitText(C::IdHeader, longText("IDD_STATIC_ID"));
    EXPECT_EQ(text(portRow(2).floorBox), "");

    set(portRow(5).idBox, "2");
    setThenQueryFloor(5, "77");
    set(portRow(5).idBox, "3");  // another extension on the same port has no floor
    click(portRow(5).query);
    waitText(portRow(5).floorBox, "");

    for (const char* id : {"0", "17", ""}) {
        set(portRow(5).idBox, id);
        click(portRow(5).query);
        click(portRow(5).set);
        click(portRow(5).del);
    }
    EXPECT_EQ(std::vector<std::string>(presenter.notices.end() - 9, presenter.notices.end()),
              std::vector<std::string>(9, longText("IDD_MESSAGE26")));
    seenNotices = presenter.notices.size();

    select(C::PortFunctionList, 0);
    click(C::PortFunctionSetButton);
    waitNotice(shortText("IDD_MESSAGE22"));
    ASSERT_TRUE(waitFor(
        [&] { return !window()->extensionMode().load() && !window()->control(portRow(1).idBox)->isEnabled(); }));
    waitText(C::FloorHeader, longText("IDD102_1163"));
    EXPECT_EQ(text(C::IdHeader), "");
    click(portRow(5).query);  // the plain floor of port 5 was never set
    set(portRow(5).floorBox, "x");
    waitText(portRow(5).floorBox, "");
}

TEST_F(EndToEnd, ClosedLinkRefusesAfterTheInputChecks) {
    startUnit();
    startWindow();
    click(portRow(1).query);
    click(C::CardPermissionSetButton);                                        // card permission: no input to check
    window()->list(C::UnlockTime1List)->setEditText(QStringLiteral("14"));
    click(C::UnlockTime1SetButton);                                        // the seconds check comes first
    select(C::DockingModeList, -1);
    click(C::DockingModeSetButton);                                        // no docking mode selected: nothing at all
    presenter.confirm = true;
    click(C::DeleteAllButton);
    EXPECT_EQ(presenter.notices, (std::vector<std::string>{longText("IDD_MESSAGE5"), longText("IDD_MESSAGE5"),
                                                           shortText("IDD_MESSAGE3"), longText("IDD_MESSAGE5")}));
    EXPECT_FALSE(window()->link().deleteAllMarked());
}

struct Refusal {
    ControlId button, input;
    const char* value;
    const char* notice;  // nullptr: accepted, the unit acknowledges with `ack`
    const char* ack;
};

TEST_F(EndToEnd, WrongInputIsRefusedBeforeAnythingIsSent) {
    start();
    const Refusal cases[] = {
        {portRow(4).set, portRow(4).floorBox, "", "IDD_MESSAGE6", nullptr},
        {portRow(4).set, portRow(4).floorBox, "123456", "IDD_MESSAGE6", nullptr},
        {portRow(4).set, portRow(4).floorBox, "12345", nullptr, "IDD_MESSAGE7"},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "14", "IDD_MESSAGE3", nullptr},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "15", nullptr, "IDD_MESSAGE10"},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "1200", nullptr, "IDD_MESSAGE10"},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "1201", "IDD_MESSAGE3", nullptr},
        {C::UnlockTime1SetButton, C::UnlockTime1List, "12ab", "IDD_MESSAGE3", nullptr},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "15", "IDD_MESSAGE4", nullptr},
        {C::UnlockTime2SetButton, C::UnlockTime2List, "30", nullptr, "IDD_MESSAGE11"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.button) + " '" + c.value + "'");
        if (window()->list(c.input))
            window()->list(c.input)->setEditText(QString::fromUtf8(c.value));
        else
            set(c.input, c.value);
        click(c.button);
        if (c.notice) {
            ASSERT_EQ(presenter.notices.size(), seenNotices + 1);
            EXPECT_EQ(presenter.notices.back(), c.button == portRow(4).set ? longText(c.notice) : shortText(c.notice));
            seenNotices = presenter.notices.size();
        } else {
            waitNotice(shortText(c.ack));
        }
    }
    click(C::UnlockTime1QueryButton);
    waitText(C::UnlockTime1ResultBox, "1200");  // the last accepted unlock time 1
}

TEST_F(EndToEnd, NotificationsThatLeadNowhereSendNothing) {
    start();
    select(C::CardPermissionList, 1);
    select(C::ElevatorCallList, 2);
    select(C::PortFunctionList, 3);
    window()->list(C::UnlockTime1List)->setCurrentIndex(2);
    set(C::UnlockTime2ResultBox, "999");
    click(C::ClearPortBoxesButton);
    syncWithUnit();
    EXPECT_TRUE(presenter.notices.empty());
    EXPECT_FALSE(window()->extensionMode().load());
}

struct Fault {
    const char* name;
    std::vector<std::string> options;
    int corruptEvery;  // 0: every answer arrives whole
};

class FaultyUnit : public EndToEnd, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultyUnit, ShowsNothingWrongAndKeepsWorking) {
    dir.write(QStringLiteral("unit-state.ini"),
              "[Floors]\nPort1=11\nPort2=22\nPort3=33\nPort4=44\nPort5=55\nPort6=66\n");
    std::vector<std::string> options = GetParam().options;
    options.insert(options.end(), {"--state", dir.path(QStringLiteral("unit-state.ini")).toStdString()});
    start(options);
    const int every = GetParam().corruptEvery;
    // Answer 1 was the port function, asked at Open; the queries of ports 2 to 6 are answers 2 to 6.
    for (int port = 2; port <= 6; ++port) click(portRow(port).query);
    // Answer 7 is whole in every case here; once it shows, every earlier answer has arrived.
    click(portRow(1).del);
    waitText(portRow(1).floorBox, "ffffff");
    for (int port = 2; port <= 6; ++port) {
        const bool spoiled = every > 0 && port % every == 0;
        EXPECT_EQ(text(portRow(port).floorBox), spoiled ? "" : std::to_string(port * 11)) << "port " << port;
    }
    EXPECT_TRUE(presenter.notices.empty());
    EXPECT_TRUE(window()->link().isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyUnit,
    ::testing::Values(Fault{"WrongChecksums", {"--corrupt-every", "2"}, 2},
                      Fault{"SplitAnswers", {"--split-ms", "20"}, 0}, Fault{"WholeFramesOfNoise", {"--noise", "8"}, 0},
                      Fault{"AllAtOnce", {"--corrupt-every", "3", "--split-ms", "10", "--noise", "16"}, 3}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, AnUnpluggedUnitClosesTheLinkAndOpenWorksOnceItIsBack) {
    start();
    syncWithUnit(2);
    unit->stop(SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !window()->link().isOpen(); }));
    // The status line says which port went away.
    std::string lost = longText("IDD_STATUS_LOST");
    lost.replace(lost.find("{port}"), 6, "./unit");
    EXPECT_EQ(text(C::StatusLine), lost);
    EXPECT_EQ(window()->link().status(), LinkStatus::Lost);
    click(portRow(2).query);
    ASSERT_FALSE(presenter.notices.empty());
    EXPECT_EQ(presenter.notices.back(), longText("IDD_MESSAGE5"));

    startUnit();
    click(C::OpenButton);
    settleLink(*window());
    ASSERT_TRUE(window()->link().isOpen()) << "cannot open " << window()->link().lastOpenError().subject;
    // The window asks the unit its port function first, and says so meanwhile.
    ASSERT_TRUE(waitFor([&] { return window()->portFunctionKnown(); }));
    EXPECT_EQ(text(C::StatusLine), connectedText());
    syncWithUnit(2);
}

}  // namespace
}  // namespace liftdesk::test
