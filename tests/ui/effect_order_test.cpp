// Effects posted by the receive worker reach the window on its own thread, in the order posted.
#include <QLineEdit>

#include <thread>

#include "tests/ui/main_window_fixture.h"

namespace liftdesk::test {
namespace {

using C = ControlId;

class PostedEffects : public MainWindowTest {
protected:
    void SetUp() override {
        dir.addShippedLanguages();
        open();
    }
};

TEST_F(PostedEffects, ArriveInOrderFromAnotherThread) {
    constexpr int kChunks = 200;
    QStringList seen;  // every text the docking mode's result box shows, as it changes
    QObject::connect(get<QLineEdit>(C::DockingModeResultBox), &QLineEdit::textChanged, window.get(),
                     [&](const QString& t) { seen.append(t); });

    std::thread worker([this] {
        for (int i = 0; i < kChunks; ++i) {
            WindowEffects effects;
            effects.push_back(WindowEffect::setText(C::DockingModeResultBox, std::to_string(i)));
            if (i % 50 == 49) effects.push_back(WindowEffect::notice("notice " + std::to_string(i)));
            window->postEffects(std::move(effects));
        }
    });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return seen.size() == kChunks; })) << seen.size();
    for (int i = 0; i < kChunks; ++i) EXPECT_EQ(seen[i], QString::number(i));
    EXPECT_EQ(presenter.notices, (std::vector<std::string>{"notice 49", "notice 99", "notice 149", "notice 199"}));
}

TEST_F(PostedEffects, ModeEffectsDriveTheWindowOperations) {
    window->setControlText(portRow(2).floorBox, "12");
    window->postEffects({WindowEffect::idColumn(true), WindowEffect::refreshHeaders(true),
                         WindowEffect::clearPortBoxes(), WindowEffect::setText(portRow(5).idBox, "2")});
    ASSERT_TRUE(waitFor([&] { return text(portRow(5).idBox) == "2"; }));
    EXPECT_TRUE(window->control(portRow(1).idBox)->isEnabled());
    EXPECT_EQ(text(C::IdHeader), catalog->lookup("IDD_STATIC_ID", 999));
    EXPECT_EQ(text(portRow(2).floorBox), "");
}

// A notice shown while another is open is its own dialog, and the effects behind the first
// notice are applied while it is still open, in order.
class NestingPresenter : public RecordingPresenter {
public:
    std::function<void()> whileOpen;
    void showNotice(const std::string& text) override {
        RecordingPresenter::showNotice(text);
        if (whileOpen) {
            auto inner = std::move(whileOpen);
            whileOpen = nullptr;
            inner();
        }
        closed.push_back(text);
    }
    std::vector<std::string> closed;
};

TEST(PostedNotices, ASecondNoticeOpensWhileTheFirstIsStillOpen) {
    WorkDir dir;
    dir.addShippedLanguages();
    LanguageCatalog catalog(dir.settingsPath(), dir.languageDir());
    catalog.selectLanguage({});
    NestingPresenter presenter;
    MainWindow::Options options;
    options.presenter = &presenter;
    MainWindow window(catalog, std::move(options));
    // The first notice stays "open" until the second one and the text after it have arrived.
    presenter.whileOpen = [&] {
        EXPECT_TRUE(waitFor([&] {
            return presenter.notices.size() == 2 &&
                   window.controlText(C::DockingModeResultBox) == QStringLiteral("after");
        }));
    };
    window.postEffects({WindowEffect::notice("first"), WindowEffect::notice("second"),
                        WindowEffect::setText(C::DockingModeResultBox, "after")});
    ASSERT_TRUE(waitFor([&] { return presenter.closed.size() == 2; }));
    EXPECT_EQ(presenter.notices, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(presenter.closed, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace liftdesk::test
