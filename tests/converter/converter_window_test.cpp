// The window through Debian's ser2net in front of the simulated unit's pseudo-terminal: Open over
// rfc2217:// at the speed box's speed (the unit answers only at 19200, which ser2net's
// configuration does not give it), Query all, the name offered again in the port list; and a
// Telnet-mode converter named tcp:// told as such. Skipped when ser2net is not installed.
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

#include "files/ini_file.h"
#include "tests/support/qt/pty_unit_fixture.h"
#include "tests/support/ser2net_converter.h"
#include "window/port_rows.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

class WindowThroughSer2net : public PtyUnitFixture {
protected:
    void SetUp() override {
        if (Ser2netConverter::program().empty()) GTEST_SKIP() << "ser2net is not installed (Debian package ser2net)";
        PtyUnitFixture::SetUp();
        if (HasFatalFailure()) return;
        startUnit({"--unit-speed", "19200", "--verbose"});
        if (HasFatalFailure()) return;
        converter = std::make_unique<Ser2netConverter>(dir.path().toStdString(), linkPath, Ser2netConverter::Mode::Rfc2217);
        ASSERT_FALSE(converter->name().empty()) << converter->problem();
        app = startApp(presenter);
    }
    void TearDown() override {
        app.reset();
        converter.reset();
        PtyUnitFixture::TearDown();
    }

    std::unique_ptr<Ser2netConverter> converter;
};

TEST_F(WindowThroughSer2net, OpensAtTheChosenSpeedAndQueriesAll) {
    set(C::BaudRateBox, "19200");
    set(C::PortBox, converter->name());
    pressOpen();
    if (HasFatalFailure()) return;
    // The port function asked at Open came back: the converter's line is at 19200.
    ASSERT_TRUE(window()->portFunctionKnown()) << converter->log();
    std::string connected = longText("IDD_STATUS_CONNECTED_PORT");
    connected.replace(connected.find("{port}"), 6, "127.0.0.1:" + std::to_string(converter->port()));
    connected.replace(connected.find("{speed}"), 7, "19200");
    EXPECT_EQ(text(C::StatusLine), connected);

    window()->setControlText(portRow(3).floorBox, "321");
    click(portRow(3).set);
    ASSERT_TRUE(waitFor([&] { return !presenter.notices.empty(); }));
    EXPECT_EQ(presenter.notices.back(), longText("IDD_MESSAGE7"));
    click(C::QueryAllButton);
    ASSERT_TRUE(waitFor([&] { return !window()->wholeUnitRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(text(portRow(3).floorBox), "321");
    EXPECT_EQ(presenter.notices.back().find(longText("IDD_WHOLE_QUERY_DONE").substr(0, 10)), 0u) << presenter.notices.back();
    EXPECT_EQ(readProfileString(dir.settingsPath(), "RecentPorts", "Port1"), converter->name());
}

TEST_F(WindowThroughSer2net, ATelnetConverterNamedAsRawTcpIsToldSo) {
    set(C::BaudRateBox, "19200");
    set(C::PortBox, "tcp://127.0.0.1:" + std::to_string(converter->port()));
    click(C::OpenButton);
    settleLink(*window());
    const std::string words = longText("IDD_EXCHANGE_TELNET");
    EXPECT_TRUE(waitFor([&] {
        for (const std::string& notice : presenter.notices)
            if (notice.find(words) != std::string::npos) return true;
        return false;
    })) << converter->log();
}

}  // namespace
}  // namespace liftdesk::test
