// Find unit on its own, without a main window: over scripted lines it searches the system's ports
// and the one typed, and hands the port and speed found to its host; while the host is busy (a
// link open, a job running) it offers no search.
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "tests/support/port_function_unit.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/port_combo_box.h"
#include "ui/unit_finder_part.h"

namespace liftdesk::test {
namespace {

struct FinderOnItsOwn {
    // The system has ttyUSB0 and ttyUSB1; the unit answers on ttyUSB1 at 19200.
    FinderOnItsOwn() {
        dir.addShippedLanguages();
        catalog.selectLanguage("English");
        ports->setScanner([] {
            std::vector<SerialPortEntry> system(2);
            system[0].name = "ttyUSB0";
            system[1].name = "ttyUSB1";
            return system;
        });
        ports->setEditText(QStringLiteral("typed"));
        UnitFinderPart::Host host;
        host.window = &window;
        host.ports = ports;
        host.setSpeed = [this](long speed) { speedSet = speed; };
        host.showNotice = [this](const std::string& text) { notices.push_back(text); };
        host.toWindow = [this](std::function<void()> task) {
            QMetaObject::invokeMethod(&window, std::move(task), Qt::QueuedConnection);
        };
        host.busy = [this] { return busy; };
        host.waitMs = [] { return 20; };
        finder = new UnitFinderPart(catalog, std::move(host), [this](const std::string& port, long speed) -> Result<SearchLine> {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                searched.push_back(port);
            }
            if (port.find("ttyUSB") == std::string::npos) return Error{ErrorCode::NoSuchDevice};
            const bool answers = port.back() == '1' && speed == 19200;
            return SearchLine{std::make_unique<PortFunctionUnit>(answers, kExtSettingAnswer), true};
        }, {});
    }

    WorkDir dir;
    LanguageCatalog catalog{dir.settingsPath(), dir.languageDir()};
    QWidget window;
    PortComboBox* ports = new PortComboBox({}, &window);
    UnitFinderPart* finder = nullptr;
    std::mutex mutex;
    std::vector<std::string> searched;
    std::vector<std::string> notices;
    long speedSet = 0;
    bool busy = false;
};

TEST(UnitFinderPart, HandsThePortAndSpeedFoundToItsWindow) {
    FinderOnItsOwn f;
    f.finder->find();
    ASSERT_TRUE(f.finder->running());
    ASSERT_TRUE(waitFor([&f] { return !f.finder->running(); }));
    EXPECT_EQ(f.ports->currentText(), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(f.speedSet, 19200);
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_NE(f.notices[0].find("/dev/ttyUSB1"), std::string::npos);
    const std::lock_guard<std::mutex> lock(f.mutex);
    EXPECT_NE(std::find(f.searched.begin(), f.searched.end(), "typed"), f.searched.end());  // the typed port too
    EXPECT_EQ(f.finder->progress(), nullptr);
}

TEST(UnitFinderPart, OffersNoSearchWhileItsWindowIsBusy) {
    FinderOnItsOwn f;
    f.busy = true;
    EXPECT_FALSE(f.finder->canFind());
    f.finder->find();
    EXPECT_FALSE(f.finder->running());
    EXPECT_TRUE(f.searched.empty());
    f.busy = false;
    EXPECT_TRUE(f.finder->canFind());
}

}  // namespace
}  // namespace liftdesk::test
