// The window against a unit behind a network converter (the simulated unit serving on a loopback
// TCP port): floors and Query all over the connection, the address in the status line, the name
// offered again in the port list (also at the next start), the unit killed mid-session, a refused
// connection and a name that does not resolve.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "files/ini_file.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/network_unit.h"
#include "tests/support/qt/program_window_test.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

class WindowOverTcp : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (HasFatalFailure()) return;
        app = startApp(presenter);
    }
    // Presses Open on the name; whether the link opened is the test's to check.
    void open(const std::string& name) {
        set(C::PortBox, name);
        click(C::OpenButton);
        settleLink(*window());
    }
    QStringList portEntries() const {
        QStringList entries;
        const QComboBox* box = window()->list(C::PortBox);
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        return entries;
    }
};

TEST_F(WindowOverTcp, FloorsAndQueryAllGoOverTheConnectionAndTheNameIsOfferedAgain) {
    NetworkUnit unit(dir.path().toStdString(), "unit");
    ASSERT_FALSE(unit.name().empty()) << unit.log();
    open(unit.name());
    ASSERT_TRUE(window()->link().isOpen()) << unit.log();
    // The port function, asked at Open, has come back over the connection too.
    ASSERT_TRUE(waitFor([&] { return window()->portFunctionKnown(); })) << unit.log();
    std::string connected = longText("IDD_STATUS_CONNECTED");
    connected.replace(connected.find("{address}"), 9, unit.name().substr(6));
    EXPECT_EQ(text(C::StatusLine), connected);

    window()->setControlText(portRow(3).floorBox, "321");
    click(portRow(3).set);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); })) << unit.log();
    EXPECT_EQ(presenter.notices.back(), longText("IDD_MESSAGE7"));
    window()->setControlText(portRow(3).floorBox, "");
    click(portRow(3).query);
    EXPECT_TRUE(waitFor([&] { return text(portRow(3).floorBox) == "321"; })) << unit.log();

    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(text(portRow(3).floorBox), "321");
    EXPECT_EQ(presenter.notices.back().find(longText("IDD_WHOLE_QUERY_DONE").substr(0, 10)), 0u) << presenter.notices.back();

    // Offered first in the port list, and again at the next start from the settings file.
    EXPECT_TRUE(portEntries().contains(QString::fromStdString(unit.name()))) << portEntries().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(readProfileString(dir.settingsPath(), "RecentPorts", "Port1"), unit.name());
    app.reset();
    app = startApp(presenter);
    EXPECT_TRUE(portEntries().contains(QString::fromStdString(unit.name())));
}

TEST_F(WindowOverTcp, AUnitKilledMidSessionClosesTheLinkAndOpenWorksOnceItIsBack) {
    auto unit = std::make_unique<NetworkUnit>(dir.path().toStdString(), "unit");
    ASSERT_FALSE(unit->name().empty());
    open(unit->name());
    ASSERT_TRUE(window()->link().isOpen());
    unit->stop(SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !window()->link().isOpen(); })) << "the peer's close is a lost link";
    // The status line names the converter that went away.
    std::string lost = app->catalog()->lookup("IDD_STATUS_LOST", 999);
    lost.replace(lost.find("{port}"), 6, unit->name().substr(unit->name().find("//") + 2));
    EXPECT_EQ(text(C::StatusLine), lost);

    unit = std::make_unique<NetworkUnit>(dir.path().toStdString(), "again");
    ASSERT_FALSE(unit->name().empty());
    open(unit->name());
    EXPECT_TRUE(window()->link().isOpen());
}

// A connection that cannot be made says why in the window's language, and is not remembered.
TEST_F(WindowOverTcp, AFailedConnectSaysWhyAndIsNotOffered) {
    // A listener whose queue is full answers no connect, as a converter that is switched off.
    LoopbackListener silent(0);
    ASSERT_TRUE(silent.ok() && silent.fillQueue()) << "could not fill a listener's queue";
    const struct {
        std::string name;
        const char* reasonKey;
    } cases[] = {
        {"tcp://127.0.0.1:1", "IDD_OPENFAIL_REFUSED"},
        {"tcp://liftdesk-test.invalid:4001", "IDD_OPENFAIL_NONAME"},
        {silent.name(), "IDD_OPENFAIL_TIMEOUT"},  // given up after the connect's limit of 3 s
    };
    for (const auto& c : cases) {
        presenter.notices.clear();
        open(c.name);
        EXPECT_FALSE(window()->link().isOpen()) << c.name;
        EXPECT_EQ(text(C::StatusLine), longText("IDD_STATUS2")) << c.name;
        ASSERT_EQ(presenter.notices.size(), 1u) << c.name;
        const std::string reason = longText(c.reasonKey);
        EXPECT_EQ(presenter.notices[0].substr(presenter.notices[0].size() - 20), reason.substr(reason.size() - 20))
            << c.name << ": " << presenter.notices[0];
        EXPECT_FALSE(portEntries().contains(QString::fromStdString(c.name))) << c.name;
    }
}

}  // namespace
}  // namespace liftdesk::test
