// The main window's count of answers no request asked for: a noisy line or a flood costs a
// number under the status line, never a notice per frame.
#include "i18n/placeholder_text.h"
#include "ui/main_window.h"

namespace liftdesk {

void MainWindow::countUnrequested(const std::string& frameHex) {
    // Counted per link, told apart by their Open's number (a new line may reuse an old one's
    // address): a new Open starts from nothing.
    if (countedLink_ != linkNumber_) {
        countedLink_ = linkNumber_;
        unrequested_ = 0;
    }
    ++unrequested_;
    control(ControlId::StatusLine)->setToolTip(QString::fromStdString(
        filledPlaceholders(lookup("IDD_UNREQUESTED_LAST", kLongText), {{"{frame}", frameHex}})));
    showStatusLine();
}

void MainWindow::showStatusLine() {
    std::string text = statusBase_;
    std::string monitor = lookup("IDD102_1156", kLongText);
    if (unrequested_ > 0 && countedLink_ == linkNumber_) {
        const std::string count = filledPlaceholders(lookup("IDD_UNREQUESTED_COUNT", kLongText),
                                                     {{"{count}", std::to_string(unrequested_)}});
        text += (text.empty() ? "" : "\n") + count;
        monitor += (monitor.empty() ? "" : " - ") + count;
    }
    setControlText(ControlId::StatusLine, text);
    if (!monitor.empty()) setControlText(ControlId::MonitorGroup, monitor);
}

}  // namespace liftdesk
