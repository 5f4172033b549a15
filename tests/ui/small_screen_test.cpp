// The window on small and scaled screens: each case runs in a child process of its own, because the
// screen size and the scale factor are fixed when the application starts. The window must lie
// whole inside the screen's free area, and every control must be reachable (scrolled into view).
#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <QMenuBar>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "i18n/language_catalog.h"
#include "tests/support/qt/window_test_support.h"
#include "ui/group_frame.h"
#include "ui/main_window.h"

namespace liftdesk::test {
namespace {

// What one child process is set up with: size is text such as "1366x768", split by sscanf, and
// scale goes unparsed into QT_SCALE_FACTOR. The scale divides the room the window gets, so
// 1366x768 at 1.5 leaves about 910x512 units.
struct Screen {
    const char* size;
    const char* scale;
    const char* language;
    // Only true adds checks (no scroll bars, natural size); false demands nothing, so a page that
    // happens to fit still passes.
    bool roomForAll;  // the page fits without scrolling
};

// Counted in the child's own copy of memory after fork(); the parent's copy stays 0 and learns the
// count from the exit status.
int failures = 0;
void fail(const char* what, ControlId id = ControlId::None) {
    std::fprintf(stderr, "  %s (control %d)\n", what, keyNumber(id));
    ++failures;
}

// Scrolls the page so that the whole control shows, as far as the scroll range allows.
void reveal(QScrollArea* area, QWidget* control) {
    // In the page's own coordinates, which stay put while it scrolls and so compare directly with
    // the bars' values.
    const QRect place(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
    auto scroll = [](QScrollBar* bar, int first, int last, int visible) {
        // last is inclusive, as QRect::right() and bottom() are, hence the + 1: with 400 visible
        // from 0 and last at 449, the value becomes 50 and pixels 50 to 449 show.
        if (last >= bar->value() + visible) bar->setValue(last - visible + 1);
        // Comes second so that a control larger than the viewport ends with its left or top edge
        // in view. setValue() clamps to the bar's range.
        if (first < bar->value()) bar->setValue(first);
    };
    scroll(area->horizontalScrollBar(), place.left(), place.right(), area->viewport()->width());
    scroll(area->verticalScrollBar(), place.top(), place.bottom(), area->viewport()->height());
}

// Runs in the child: the whole check, returning the count of failures.
int checkWindow(const Screen& screen) {
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "small_screen";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    WorkDir dir;
    dir.addShippedLanguages();
    LanguageCatalog catalog(dir.settingsPath(), dir.languageDir());
    catalog.selectLanguage(screen.language);
    // Declared before the window, which is handed a plain pointer to it, so it is destroyed after
    // the window.
    RecordingPresenter presenter;
    MainWindow::Options options;
    options.presenter = &presenter;
    // An empty list keeps the machine's real ports out of the result.
    options.portScanner = [] { return std::vector<SerialPortEntry>(); };
    MainWindow window(catalog, std::move(options));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) fail("never shown");

    const QRect available = window.screen()->availableGeometry();
    if (!available.contains(window.frameGeometry())) fail("the window (title bar included) leaves the screen");
    const bool scrolls = window.scrollArea()->horizontalScrollBar()->isVisible() ||
                         window.scrollArea()->verticalScrollBar()->isVisible();
    if (std::getenv("DEBUG_SMALL"))
        std::fprintf(stderr, "   avail %d,%d %dx%d window %dx%d page %dx%d frame %d,%d vp %dx%d\n", available.x(), available.y(), available.width(), available.height(),
                     window.width(), window.height(), window.page()->width(), window.page()->height(), window.frameGeometry().x(), window.frameGeometry().y(),
                     window.scrollArea()->viewport()->width(), window.scrollArea()->viewport()->height());
    if (screen.roomForAll && scrolls) fail("scroll bars though the screen has room");
    // Its natural size: the page whole, and the menu bar above it.
    const auto* menuBar = window.findChild<QMenuBar*>();
    const int menuHeight = menuBar ? menuBar->sizeHint().height() : 0;
    // The menu bar adds height only: a 900x700 page under a 25 high menu bar needs a 900x725
    // window.
    if (screen.roomForAll && window.size() != window.page()->size() + QSize(0, menuHeight))
        fail("not shown at its natural size");

    for (QWidget* control : window.controls().controls()) {
        // isHidden() tells of controls hidden on purpose; one merely scrolled out of view is still
        // checked.
        if (control->isHidden() || qobject_cast<QGroupBox*>(control)) continue;  // groups only frame
        reveal(window.scrollArea(), control);
        // Measured after reveal(), because scrolling moves the control within the window.
        const QRect shown(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(shown)) {
            fail("cannot be scrolled whole into view", ControlMap::idOf(control));
            if (std::getenv("DEBUG_SMALL")) std::fprintf(stderr, "   at %d,%d %dx%d in %dx%d\n", shown.x(), shown.y(), shown.width(), shown.height(), window.width(), window.height());
        }
    }
    return failures;
}

class SmallScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(SmallScreen, TheWindowFitsAndEveryControlCanBeReached) {
    const Screen screen = GetParam();
    // Forked before this test makes a QApplication, so the child can make its own and change its
    // environment without touching the parent's.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The offscreen platform takes its screen from a configuration file.
        int width = 0, height = 0;
        std::sscanf(screen.size, "%dx%d", &width, &height);
        // mkstemp() writes the final name into this array, so it must be writable; the name is
        // used again for the platform setting and for unlink().
        char config[] = "/tmp/liftdesk-screen-XXXXXX";
        const int fd = mkstemp(config);
        // Setup failures leave with a nonzero status too, so the parent cannot take them for a
        // pass.
        if (fd < 0) _exit(100);
        const std::string json = "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " +
                                 std::to_string(width) + ", \"height\": " + std::to_string(height) +
                                 ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        if (write(fd, json.data(), json.size()) != static_cast<ssize_t>(json.size())) _exit(100);
        close(fd);
        // This and the scale factor must be set before checkWindow() constructs the QApplication,
        // which reads them.
        setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + config).c_str(), 1);
        setenv("QT_SCALE_FACTOR", screen.scale, 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp", 0);
        const int failed = checkWindow(screen);
        unlink(config);
        // An exit status keeps only its low 8 bits, so 256 failures would read as 0; the cap
        // prevents that. _exit() also skips the exit handlers and buffered output copied from the
        // parent.
        _exit(std::min(failed, 100));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case there is no exit status to read.
    ASSERT_TRUE(WIFEXITED(status)) << "the window's process died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << screen.size << " x " << screen.scale << ": see the lines above";
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreen,
                         ::testing::Values(Screen{"1366x768", "1.5", "English", false},
                                           Screen{"1366x768", "1.5", "Chinese", false},
                                           Screen{"1366x768", "1.25", "English", false},
                                           Screen{"1366x768", "2", "Chinese", false},
                                           Screen{"1920x1080", "2", "English", false},
                                           Screen{"1920x1080", "1", "English", true},
                                           Screen{"1366x768", "1", "Chinese", true}));

}  // namespace
}  // namespace liftdesk::test
