// The smallest Qt Widgets window, started the way liftdesk.exe's start report is (shown, its first
// events handled, then it exits): the baseline of the window's start-up time under Wine
// (scripts/windows-figures.sh).
#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Liftdesk"));
    label.show();
    QApplication::processEvents();
    std::puts("caption=Liftdesk");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
