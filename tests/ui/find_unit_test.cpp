// The window's Find unit over scripted lines: the port and speed found go into their boxes, the
// user picks among several units, a search that finds nothing says so, Cancel stops it quietly;
// and the port list follows adapters plugged in or out without touching the text being typed.
#include <QAbstractItemView>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "tests/support/port_function_unit.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/port_combo_box.h"
#include "ui/port_watch.h"

namespace liftdesk::test {
namespace {

class FindUnitTest : public MainWindowTest {
protected:
    // The system has ttyUSB0..2; unitSpeeds[i] is the speed ttyUSBi's unit answers at (0: none).
    void openWith(std::vector<long> unitSpeeds, int timeoutMs = 20) {
        catalog = std::make_unique<LanguageCatalog>(dir.settingsPath(), dir.languageDir());
        catalog->selectLanguage("English");
        MainWindow::Options options;
        options.presenter = &presenter;
        options.pause = [](int) {};
        options.initialPort = QStringLiteral("typed");
        options.portScanner = [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            return system_;
        };
        for (std::size_t i = 0; i < unitSpeeds.size(); ++i) {
            SerialPortEntry entry;
            entry.name = "ttyUSB" + std::to_string(i);
            entry.usb = true;
            system_.push_back(entry);
        }
        options.searchLine = [this, unitSpeeds](const std::string& port, long speed) -> Result<SearchLine> {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                searched.push_back(port);
            }
            if (port == busyPort) {
                Error held{ErrorCode::InUse};
                held.holder = "minicom (pid 12)";
                return held;
            }
            // The port typed in the box: a unit at 9600 when `typedAnswers`, no device otherwise.
            if (port.find("ttyUSB") == std::string::npos) {
                if (!typedAnswers) return Error{ErrorCode::NoSuchDevice};
                return SearchLine{std::make_unique<PortFunctionUnit>(speed == 9600, kSetFloorAnswer), true};
            }
            const long unitSpeed = unitSpeeds.at(static_cast<std::size_t>(port.back() - '0'));
            return SearchLine{std::make_unique<PortFunctionUnit>(unitSpeed == speed, kExtSettingAnswer), true};
        };
        options.chooseUnit = [this](const std::vector<std::string>& offered) {
            choices = offered;
            return pick;
        };
        options.wholeUnitTiming.timeoutMs = timeoutMs;
        window = std::make_unique<MainWindow>(*catalog, std::move(options));
    }
    void findAndWait() {
        window->findUnit();
        ASSERT_TRUE(window->findingUnit());
        ASSERT_TRUE(waitFor([this] { return !window->findingUnit(); }));
    }

    // Unit i's readings as the chooser shows them: its port function (ext-setting) and a floor of
    // port 1 not read (the scripted unit answers the port function only).
    std::string readings(const char* functionKey) const {
        std::string text = catalog->lookup("IDD_FIND_READINGS", 999);
        text.replace(text.find("{function}"), 10, catalog->lookup(functionKey, 999));
        text.replace(text.find("{floor}"), 7, catalog->lookup("IDD_FIND_FLOOR_UNREAD", 999));
        return text;
    }

    std::mutex mutex_;
    std::vector<std::string> searched;
    std::string busyPort;
    bool typedAnswers = false;
    std::vector<SerialPortEntry> system_;
    std::vector<std::string> choices;
    int pick = 0;
};

TEST_F(FindUnitTest, PutsThePortAndSpeedFoundInTheirBoxes) {
    dir.addShippedLanguages();
    openWith({0, 19200, 0});
    findAndWait();
    EXPECT_EQ(text(ControlId::PortBox), "/dev/ttyUSB1");
    EXPECT_EQ(text(ControlId::BaudRateBox), "19200");
    ASSERT_EQ(presenter.notices.size(), 1u);
    EXPECT_EQ(presenter.notices[0],
              "The unit answers on /dev/ttyUSB1 at 19200 baud. The port and the speed are set: press Open.");
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(window->findProgress(), nullptr);
}

TEST_F(FindUnitTest, AsksWhichWhenSeveralAnswer) {
    dir.addShippedLanguages();
    openWith({9600, 0, 4800});
    pick = 1;
    findAndWait();
    // Each with what tells the units apart, read during the search.
    const std::string ext = readings("IDD1020_ITEM4");
    EXPECT_EQ(choices, (std::vector<std::string>{"/dev/ttyUSB0 at 9600 baud - " + ext, "/dev/ttyUSB2 at 4800 baud - " + ext}));
    EXPECT_EQ(text(ControlId::PortBox), "/dev/ttyUSB2");
    EXPECT_EQ(text(ControlId::BaudRateBox), "4800");

    // Choosing none leaves the boxes as they were.
    pick = -1;
    window->list(ControlId::PortBox)->setEditText(QStringLiteral("kept"));
    findAndWait();
    EXPECT_EQ(text(ControlId::PortBox), "kept");
}

TEST_F(FindUnitTest, SaysSoWhenNothingAnswersAndStaysQuietWhenCancelled) {
    dir.addShippedLanguages();
    openWith({0, 0});
    findAndWait();
    EXPECT_EQ(text(ControlId::PortBox), "typed");
    ASSERT_EQ(presenter.notices.size(), 1u);
    EXPECT_EQ(presenter.notices[0], "No unit answered on any serial port, at any speed.");

    window.reset();
    presenter.notices.clear();
    openWith({0, 0}, 60000);
    window->findUnit();
    window->cancelFindUnit();
    ASSERT_TRUE(waitFor([this] { return !window->findingUnit(); }));
    EXPECT_TRUE(presenter.notices.empty());
    EXPECT_EQ(text(ControlId::PortBox), "typed");
}

// The port typed in the box is searched too; a port another program holds is named with its holder
// rather than passed over as "no unit".
TEST_F(FindUnitTest, TriesTheTypedPortAndNamesABusyPortWithItsHolder) {
    dir.addShippedLanguages();
    typedAnswers = true;
    openWith({0, 0});
    window->setControlText(ControlId::PortBox, "/tmp/unit-link");
    findAndWait();
    EXPECT_NE(std::find(searched.begin(), searched.end(), "/tmp/unit-link"), searched.end());
    EXPECT_EQ(text(ControlId::PortBox), "/tmp/unit-link");
    EXPECT_EQ(text(ControlId::BaudRateBox), "9600");

    window.reset();
    presenter.notices.clear();
    typedAnswers = false;
    busyPort = "/dev/ttyUSB1";
    openWith({0, 0});
    findAndWait();
    ASSERT_EQ(presenter.notices.size(), 1u);
    EXPECT_NE(presenter.notices[0].find("/dev/ttyUSB1 is held by minicom (pid 12)"), std::string::npos)
        << presenter.notices[0];
}

TEST_F(FindUnitTest, PortListFollowsAdaptersWithoutTouchingTheTextBeingTyped) {
    dir.addShippedLanguages();
    openWith({0});
    auto* ports = static_cast<PortComboBox*>(window->list(ControlId::PortBox));
    ports->rescan();
    const int before = ports->count();
    ports->lineEdit()->setText(QStringLiteral("/dev/ttyUS"));
    ports->lineEdit()->setCursorPosition(5);
    ports->lineEdit()->setModified(true);

    SerialPortEntry plugged;
    plugged.name = "ttyUSB7";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        system_.push_back(plugged);
    }
    ports->systemPortsChanged();
    EXPECT_EQ(ports->count(), before + 1);
    EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyUS"));
    EXPECT_EQ(ports->lineEdit()->cursorPosition(), 5);
    EXPECT_TRUE(ports->lineEdit()->isModified());

    // While the list is open, it changes once it closes; the text stays as typed either way.
    ports->showPopup();
    ASSERT_TRUE(ports->view()->isVisible());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        system_.pop_back();
    }
    ports->systemPortsChanged();
    EXPECT_EQ(ports->count(), before + 1);
    EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyUS"));
    ports->hidePopup();
    EXPECT_EQ(ports->count(), before);
    EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyUS"));
}

#ifndef _WIN32
TEST(PortWatch, TellsWhenADeviceFileComesOrGoes) {
    ScratchDir dev;
    ASSERT_TRUE(dev.ok());
    int told = 0;
    PortWatch watch(nullptr, [&told] { ++told; }, dev.path());
    dev.write("ttyUSB0", "");
    dev.write("ttyUSB1", "");  // a burst is told when it has settled
    ASSERT_TRUE(waitFor([&told] { return told == 1; }));
    ASSERT_EQ(std::remove(dev.file("ttyUSB1").c_str()), 0);
    ASSERT_TRUE(waitFor([&told] { return told == 2; }));
}
#endif

}  // namespace
}  // namespace liftdesk::test
