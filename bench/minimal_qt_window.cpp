// The reference for start-up: a Qt Widgets window with one label, shown, then the program ends, as
// the window with LIFTDESK_EXIT_AFTER_START=1 does.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Liftdesk"));
    window.show();
    QApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}
