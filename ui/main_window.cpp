#include "i18n/placeholder_text.h"
#include "ui/main_window.h"
#include "ui/site_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWindow>

#include <iostream>

#include "client/unit_finder.h"
#include "protocol/frames.h"
#include "window/box_reading.h"
#include "window/recent_ports.h"
#include "window/option_lists.h"
#include "window/port_rows.h"
#include "window/setting_rows.h"
#include "ui/app_icon.h"
#include "ui/caret_blink_limit.h"
#include "ui/dialog_font.h"
#include "ui/dialog_notice_presenter.h"
#include "ui/dialog_units.h"
#include "ui/main_layout.h"
#include "ui/port_combo_box.h"
#include "ui/window_text.h"
#include "ui/whole_unit_dialogs.h"

namespace liftdesk {

namespace {
QComboBox* makeList(const ControlSpec& spec, QWidget* parent) {
    QComboBox* list =
        spec.id == ControlId::PortBox ? new PortComboBox(initialListEntries(spec.id), parent) : new QComboBox(parent);
    if (spec.id != ControlId::PortBox) {
        list->setEditable(spec.kind == ControlKind::EditableList);
        list->addItems(initialListEntries(spec.id));
    }
    if (list->isEditable()) {
        // Typed text is taken as it stands: no completion, and Enter does not add it as an entry.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        list->setEditText(QString());
    }
    list->setCurrentIndex(-1);
    return list;
}
}  // namespace

MainWindow::MainWindow(LanguageCatalog& catalog, Options options, QWidget* parent)
    : LabelledDialog(parent), catalog_(catalog), effects_([this] { drainEffects(); }) {
    if (options.presenter) {
        presenter_ = options.presenter;
    } else {
        ownPresenter_ = std::make_unique<DialogNoticePresenter>(catalog_, this);
        presenter_ = ownPresenter_.get();
    }
    if (options.prompts) {
        prompts_ = options.prompts;
    } else {
        ownPrompts_ = std::make_unique<DialogWholeUnitPrompts>(catalog_, this);
        prompts_ = ownPrompts_.get();
    }
    wholeUnitTiming_ = options.wholeUnitTiming;
    wholeUnitTiming_.timeoutMs = readAnswerWaitMs(catalog_.settingsPath());
    LinkCallbacks callbacks;
    callbacks.postEffects = [this](WindowEffects&& effects) { postEffects(std::move(effects)); };
    callbacks.showNotice = [this](const std::string& text) { showNotice(text); };
    callbacks.setStatusText = [this](const std::string& text) { setStatusText(text); };
    callbacks.pause = std::move(options.pause);
    callbacks.countdownArmed = [this] {
        // Queued to this window; dropped with it if it goes first (the link, and the worker, end before).
        effects_.post([this] { wakeTimer(); });
    };
    // Open, Close and writes run on the link's thread; their outcomes come back here in order.
    callbacks.toWindow = [this](std::function<void()> task) {
        effects_.post(std::move(task));
    };
    callbacks.openEnded = [this] { openEnded(); };
    callbacks.asked = &asked_;
    // Answers become effects on this thread, in their turn among the rest.
    callbacks.postAnswers = [this](LinkAnswers&& answers) { effects_.post(std::move(answers)); };
    link_ = std::make_unique<LinkController>(catalog_.textLookup(), extensionMode_, std::move(callbacks));

    new CaretBlinkLimit(this);
    createControls();
    setUpUnitSearch(options);  // before the menu bar, which offers it
    createMenuBar();
    if (options.portScanner)
        static_cast<PortComboBox*>(list(ControlId::PortBox))->setScanner(std::move(options.portScanner));
    showRecentPorts(readRecentPorts(catalog_.settingsPath()));
    setInitialState(options.initialPort);
}

MainWindow::~MainWindow() {
    // The worker posts into this window: it must have ended before any part of the window goes.
    if (timer_) timer_->stop();
    job_.reset();  // cancels and waits: the job writes to the link's port
    if (finder_) finder_->stop();  // cancels and waits: its end is posted to this window
    siteWindow_.reset();  // stops its reading and waits
    fileReader_.drain();  // it posts into this window
    if (link_) link_->divertReceive(nullptr);
    tap_.reset();
    link_.reset();
}

void MainWindow::createControls() {
    setFont(dialogFont(8));
    setWindowTitle(QStringLiteral("LiftdeskV1.0"));
    // System menu and minimise box, no maximise box; fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    const DialogUnits du(font());
    // The controls sit on a page of fixed size; the window shows it whole, or scrolls it on a
    // screen too small for it (see fitToScreen).
    page_ = new QWidget;
    page_->setFixedSize(du.x(kMainDialogWidth), du.y(kMainDialogHeight));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setFixedSize(page_->size());

    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (const ControlSpec& spec : mainWindowControls()) {
        const QString text = QString::fromUtf8(spec.text);
        QWidget* control = nullptr;
        switch (spec.kind) {
        case ControlKind::Group: control = new GroupFrame(text, page_); break;
        case ControlKind::Label:
        case ControlKind::CentredLabel: {
            auto* label = new QLabel(text, page_);
            label->setTextFormat(Qt::PlainText);
            const bool centred = spec.kind == ControlKind::CentredLabel;
            label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            label->setWordWrap(centred || isNoteLabel(spec.id));
            control = label;
            break;
        }
        case ControlKind::Box: {
            auto* box = new QLineEdit(text, page_);
            if (isDigitsOnlyBox(spec.id)) box->setValidator(new QRegularExpressionValidator(digits, box));
            control = box;
            break;
        }
        case ControlKind::MultiLineBox: control = new QPlainTextEdit(text, page_); break;
        case ControlKind::List:
        case ControlKind::EditableList: control = makeList(spec, page_); break;
        case ControlKind::Button: {
            auto* button = new QPushButton(text, page_);
            // Enter belongs to no button: the window ignores it.
            button->setAutoDefault(false);
            const ControlId id = spec.id;
            connect(button, &QPushButton::clicked, this, [this, id] { buttonClicked(id); });
            if (isInertButton(id)) button->setEnabled(false);
            control = button;
            break;
        }
        }
        control->setGeometry(du.rect(spec.x, spec.y, spec.width, spec.height));
        if (isMonitorControl(spec.id)) {
            control->setVisible(false);
            control->setEnabled(false);
            control->installEventFilter(this);  // a monitor shown later takes the logs kept for it
        }
        controls_.add(spec.id, control, QString::fromLatin1(mainWindowControlName(spec.id)));
    }
    for (const PortRowIds& row : kPortRows) control(row.idBox)->setEnabled(false);
    // A floor typed by the technician is a change of theirs until the unit holds it.
    for (int port = 1; port <= kPortCount; ++port)
        connect(controls_.get<QLineEdit>(portRow(port).floorBox), &QLineEdit::textChanged, this,
                [this, port] { floorEdited(port); });
    for (const SettingRow& row : kSettingRows) {
        // A result box shows what the unit answered: it is read, not typed into.
        controls_.get<QLineEdit>(row.resultBox)->setReadOnly(true);
        auto* caption = new QLabel(page_);
        caption->setObjectName(QString::fromLatin1(mainWindowControlName(row.valueList)) + QStringLiteral("Caption"));
        caption->setTextFormat(Qt::PlainText);
        caption->setBuddy(control(row.valueList));
        caption->hide();
        listCaptions_.emplace_back(row.valueList, caption);
    }

    // Captions beside their lists name them to screen readers.
    for (auto [caption, listId] : {std::pair{ControlId::PortCaption, ControlId::PortBox},
                                   std::pair{ControlId::BaudRateCaption, ControlId::BaudRateBox},
                                   std::pair{ControlId::LanguageCaption, ControlId::LanguageList}})
        controls_.get<QLabel>(caption)->setBuddy(control(listId));

    // The scroll area holds the page; it shows no focus of its own, so it takes none.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Enter in the port box opens the link, as Open does.
    connect(list(ControlId::PortBox)->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!link_->isOpen() && !link_->opening()) buttonClicked(ControlId::OpenButton);
    });
    watchValueLists();

    languages_ = new LanguageSwitch(catalog_, list(ControlId::LanguageList), [this] { relabel(); }, this);
    // F1, Ctrl+S and Ctrl+O belong to the menu bar's items (createMenuBar).
}

void MainWindow::setInitialState(const QString& initialPort) {
    setStatusText({});
    setWindowIcon(appIcon());

    timer_ = new QTimer(this);
    timer_->setInterval(kTimerPeriodMs);
    connect(timer_, &QTimer::timeout, this, [this] { timerTick(); });
    // Started when received bytes arm the inactivity countdown; stops itself when idle.

    answerTimer_ = new QTimer(this);
    answerTimer_->setSingleShot(true);
    answerTimer_->setInterval(wholeUnitTiming_.timeoutMs);
    connect(answerTimer_, &QTimer::timeout, this, [this] { answerWaitEnded(); });

    choosePortOnShow_ = initialPort.isEmpty();
    setControlText(ControlId::PortBox, (initialPort.isEmpty() ? startUpPortText() : initialPort).toStdString());
    setControlText(ControlId::BaudRateBox, std::to_string(kDefaultLineSpeed));
    // Every time starts at 60 s.
    for (const SettingSpec& spec : kSettings)
        if (spec.isSeconds()) setControlText(settingRow(spec).valueList, "60");

    fillLanguageList();
    catalog_.applyTexts(*this, kDialogId);
    relocalise();
    for (const OptionListSpec& spec : kOptionLists)
        if (list(spec.listId)->count() > 0) list(spec.listId)->setCurrentIndex(0);
    setIdColumn(false);
    // Every list starts at its start-up entry: no value of any unit.
    origins_.fill(ValueOrigin::StartUp);
    afterRelabel();
    // The first thing a technician does is pick the port: typing replaces the name shown.
    control(ControlId::PortBox)->setFocus();
    list(ControlId::PortBox)->lineEdit()->selectAll();
}

void MainWindow::setUpUnitSearch(Options& options) {
    UnitFinderPart::Host host;
    host.window = this;
    host.ports = static_cast<PortComboBox*>(list(ControlId::PortBox));
    host.setSpeed = [this](long speed) { setControlText(ControlId::BaudRateBox, std::to_string(speed)); };
    host.showNotice = [this](const std::string& text) { showNotice(text); };
    host.toWindow = [this](std::function<void()> task) { effects_.post(std::move(task)); };
    host.busy = [this] { return link_->isOpen() || job_ != nullptr; };
    host.waitMs = [this] { return wholeUnitTiming_.timeoutMs; };
    finder_ = new UnitFinderPart(catalog_, std::move(host), std::move(options.searchLine), std::move(options.chooseUnit));
    siteFile_ = std::move(options.siteFile);
}

QComboBox* MainWindow::list(ControlId id) const { return controls_.get<QComboBox>(id); }

QString MainWindow::aboutItemText() const { return textOr("IDD_MENU_ABOUT", "关于 软件(&A)..."); }

// --- Window operations ------------------------------------------------------------------------

void MainWindow::setIdColumn(bool enabled) {
    for (const PortRowIds& row : kPortRows) control(row.idBox)->setEnabled(enabled);
}

void MainWindow::refreshHeaders(bool extension) {
    setControlText(ControlId::FloorHeader, lookup(extension ? "IDD_STATIC_FLOOR" : "IDD102_1163", kLongText));
    setControlText(ControlId::IdHeader, extension ? lookup("IDD_STATIC_ID", kLongText) : std::string());
    refreshAccessibleNames();
}

void MainWindow::clearPortBoxes() {
    windowSetsValues_ = true;
    for (const PortRowIds& row : kPortRows) {
        setControlText(row.floorBox, {});
        setControlText(row.idBox, {});
    }
    windowSetsValues_ = false;
    floorOrigins_.fill(ValueOrigin::StartUp);
    refreshMarkers();
}

void MainWindow::setStatusText(const std::string& text) {
    statusBase_ = text;
    showStatusLine();
    announceStatus();
    // Every change of the link's state comes with a status text. A whole-unit button that goes
    // while it has the focus would hand it down the Tab order to Delete all: it goes to the port
    // box instead (or to Close while that box waits).
    QWidget* focused = focusWidget();
    const bool wholeUnitFocused =
        focused && (focused == control(ControlId::QueryAllButton) || focused == control(ControlId::SetAllButton));
    refreshWholeUnitButtons();
    refreshPortControls();
    if (wholeUnitFocused && !focused->isEnabled()) restoreFocus(nullptr);
    if (link_ && !link_->isOpen()) stopAnswerWatch();
}

void MainWindow::refreshPortControls() {
    if (!link_) return;
    const bool changeable = !link_->isOpen() && !link_->opening();
    for (ControlId id : {ControlId::PortBox, ControlId::BaudRateBox}) {
        QWidget* box = control(id);
        if (box->isEnabled() == changeable) continue;
        // A box that goes while it has the focus hands it on, never down the Tab order, where
        // Delete all waits: to Query all once the link is open, so that a second Enter reads the
        // unit rather than closing the link; while the Open runs, to the status line.
        if (!changeable && box->hasFocus()) {
            QWidget* next = control(ControlId::QueryAllButton);
            if (!next->isEnabled()) next = control(ControlId::StatusLine);
            next->setFocus();
        }
        box->setEnabled(changeable);
        // Greyed, a long name shows its start (the port box's tooltip holds the whole of it).
        if (auto* edit = list(id)->lineEdit(); edit && !changeable) edit->setCursorPosition(0);
    }
    // The Open has ended with the focus parked on the status line: it goes on to Query all, or
    // back to the port box when the Open failed.
    if (control(ControlId::StatusLine)->hasFocus() && !link_->opening())
        (link_->isOpen() ? control(ControlId::QueryAllButton) : control(ControlId::PortBox))->setFocus();
}

void MainWindow::restoreFocus(QWidget* starter) {
    QWidget* target = starter;
    if (!target || !target->isEnabled() || !target->isVisible() || target == control(ControlId::DeleteAllButton))
        target = control(ControlId::PortBox);
    if (!target->isEnabled()) target = control(ControlId::CloseButton);
    target->setFocus();
}

// --- Value lists: where each one's value came from -----------------------------------------------

void MainWindow::watchValueLists() {
    for (const SettingRow& row : kSettingRows) {
        QComboBox* values = list(row.valueList);
        const ControlId id = row.valueList;
        if (values->isEditable())
            connect(values, &QComboBox::editTextChanged, this, [this, id] { valueChosen(id); });
        else
            connect(values, &QComboBox::currentIndexChanged, this, [this, id] { valueChosen(id); });
        // Picking the entry already shown is a choice too.
        connect(values, &QComboBox::activated, this, [this, id] { valueChosen(id); });
    }
}

void MainWindow::valueChosen(ControlId id) {
    if (windowSetsValues_) return;
    for (const SettingRow& row : kSettingRows)
        if (row.valueList == id) origins_[settingIndex(row)] = ValueOrigin::Chosen;
    refreshMarkers();
}

void MainWindow::applyValueRead(const WindowEffect& effect) {
    QComboBox* values = list(effect.controlId);
    if (!values) return;
    windowSetsValues_ = true;
    if (effect.index >= 0) {
        // A list shrunk by a language file without the entry shows none: its Set sends nothing.
        values->setCurrentIndex(effect.index < values->count() ? effect.index : -1);
    } else {
        values->setEditText(QString::fromStdString(effect.text));
    }
    windowSetsValues_ = false;
    for (const SettingRow& row : kSettingRows)
        if (row.valueList == effect.controlId) origins_[settingIndex(row)] = ValueOrigin::ReadFromUnit;
    if (effect.controlId == ControlId::PortFunctionList) portFunctionAnswered();
    refreshMarkers();
}

// --- Effects and notices ----------------------------------------------------------------------

void MainWindow::postEffects(WindowEffects&& effects) { effects_.post(std::move(effects)); }

void MainWindow::drainEffects() {
    // One at a time: a notice runs a modal loop, inside which the effects behind it are applied
    // by a nested drain, still in order.
    WindowWork work;
    while (effects_.pop(work)) {
        if (work.task) {
            work.task();
            continue;
        }
        if (!work.answers.empty()) {
            effects_.putFirst(link_->effectsOf(work.answers));
            continue;
        }
        // An answer has come: the request in flight is answered.
        if (work.effect.kind != WindowEffect::Kind::LinkLost && work.effect.kind != WindowEffect::Kind::Unrequested)
            answered(work.effect);
        applyEffect(work.effect);
    }
}

void MainWindow::applyEffect(const WindowEffect& effect) {
    switch (effect.kind) {
    case WindowEffect::Kind::SetText:
        windowSetsValues_ = true;
        setControlText(effect.controlId, effect.text);
        windowSetsValues_ = false;
        for (int port = 1; port <= kPortCount; ++port)
            if (effect.controlId == portRow(port).floorBox) {
                // A floor the unit answered is read on this link; a deleted one ("ffffff") is no value.
                floorOrigins_[static_cast<std::size_t>(port - 1)] =
                    floorOfBox(effect.text) ? ValueOrigin::ReadFromUnit : ValueOrigin::StartUp;
                refreshMarkers();
            }
        break;
    case WindowEffect::Kind::Notice: showNotice(effect.text); break;
    case WindowEffect::Kind::IdColumn: setIdColumn(effect.on); break;
    case WindowEffect::Kind::RefreshHeaders: refreshHeaders(effect.on); break;
    case WindowEffect::Kind::ClearPortBoxes: clearPortBoxes(); break;
    case WindowEffect::Kind::ValueRead: applyValueRead(effect); break;
    case WindowEffect::Kind::Unrequested: countUnrequested(effect.text); break;
    case WindowEffect::Kind::LinkLost: {
        // A job on the lost line ends first (its reads fail at once): it uses the port being closed.
        if (job_) endWholeUnit();
        // A tcp:// converter that began with Telnet negotiation: the notice says to name it rfc2217://.
        const bool telnet = link_->line() && link_->line()->telnetSeen();
        link_->handleLinkLost([this, why = effect.text, telnet] {
            // The status line says which port went away, in the window's language.
            control(ControlId::StatusLine)->setToolTip(controlText(ControlId::StatusLine));
            if (telnet) showNotice(lookup("IDD_EXCHANGE_TELNET", kLongText));
            forgetReadings();
            // Its buttons gone, the focus goes back to the port box, never on to Delete all.
            QWidget* focus = focusWidget();
            if (!focus || !focus->isEnabled() || focus == control(ControlId::DeleteAllButton))
                control(ControlId::PortBox)->setFocus();
            if (!why.empty()) std::cerr << "liftdesk: " << why << std::endl;
        });
        break;
    }
    }
}

void MainWindow::showNotice(const std::string& text) { presenter_->showNotice(text); }

void MainWindow::showAbout() { presenter_->showAbout(); }

// --- Timer --------------------------------------------------------------------------------------

void MainWindow::wakeTimer() {
    if (!timer_->isActive() && timerHasWork()) timer_->start();
}

bool MainWindow::monitorShown() const {
    return control(ControlId::MonitorTextLog)->isVisibleTo(this) ||
           control(ControlId::MonitorHexLog)->isVisibleTo(this);
}

bool MainWindow::timerHasWork() const {
    return !link_->countdown().expired() || (monitorShown() && link_->monitor().updatePending());
}

void MainWindow::timerTick() {
    // A hidden monitor is not refreshed: its logs stay pending and are copied once it shows.
    std::string textLog, hexLog;
    if (monitorShown() && link_->monitor().takeUpdate(textLog, hexLog)) pushMonitorLogs(textLog, hexLog);
    link_->countdown().tick();
    // Nothing to count down and nothing to show: an idle window does not wake.
    if (!timerHasWork()) timer_->stop();
}

void MainWindow::pushMonitorLogs(const std::string& textLog, const std::string& hexLog) {
    setControlText(ControlId::MonitorTextLog, textLog);
    setControlText(ControlId::MonitorHexLog, hexLog);
}

void MainWindow::fitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame's size is known once the window manager has framed the window; before that, room
    // for a title bar and borders is kept.
    QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0 &&
        !QGuiApplication::platformName().startsWith(QLatin1String("offscreen")))
        frame = QSize(2 * kAssumedBorder, kAssumedTitleBar + 2 * kAssumedBorder);
    const QSize room = available.size() - frame;
    // The menu bar stands above the page and never scrolls.
    const QSize content = page_->size() + QSize(0, menuBarHeight());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    // A scroll bar in one direction takes room from the other.
    const bool scrollsDown = content.height() > room.height();
    const bool scrollsAcross = content.width() + (scrollsDown ? bar : 0) > room.width();
    const int width = std::min(content.width() + (scrollsDown ? bar : 0), room.width());
    const int height = std::min(content.height() + (scrollsAcross ? bar : 0), room.height());
    setFixedSize(std::max(width, 1), std::max(height, 1));
    // The scroll area follows this decision: at a fractional scale a rounded pixel must not add a
    // scroll bar the page does not need.
    scroll_->setVerticalScrollBarPolicy(scrollsDown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(scrollsAcross ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Placed whole on the screen, title bar included, centred where there is room.
    const int x = available.x() + std::max(0, (available.width() - width - frame.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - height - frame.height()) / 2);
    move(x, y);
}

void MainWindow::showEvent(QShowEvent* event) {
    fitToScreen();
    LabelledDialog::showEvent(event);
    // Looking at the system's ports is the slowest part of start-up: it waits until the window
    // has been put on the screen (its first expose), so the user never waits for it. By then a
    // window manager has framed the window, and its real frame may ask for another fit.
    if ((choosePortOnShow_ || fitOnFirstFrame_) && windowHandle()) windowHandle()->installEventFilter(this);
}

void MainWindow::choosePortAfterFirstFrame() {
    choosePortOnShow_ = false;
    windowHandle()->removeEventFilter(this);
    // Queued: the expose being delivered paints the window first.
    QTimer::singleShot(0, this, [this] {
        auto* ports = static_cast<PortComboBox*>(list(ControlId::PortBox));
        // Only while the box still shows the built-in default: nothing the user typed is replaced.
        if (ports->currentText() == startUpPortText() && !ports->lineEdit()->isModified()) {
            ports->chooseFirstSystemPort();
            // Typing at once replaces the chosen name instead of extending it.
            if (ports->hasFocus()) ports->lineEdit()->selectAll();
        }
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        if (fitOnFirstFrame_) {
            fitOnFirstFrame_ = false;
            // Fitted before with an assumed frame; the title bar must stay on the screen.
            if (frameGeometry().size() != size()) fitToScreen();
        }
        if (choosePortOnShow_)
            choosePortAfterFirstFrame();
        else
            windowHandle()->removeEventFilter(this);
    }
    if (event->type() == QEvent::ShowToParent) wakeTimer();
    return LabelledDialog::eventFilter(watched, event);
}

// --- Keys and menu ------------------------------------------------------------------------------

void MainWindow::reject() {
    // Quitting with a job in flight would leave the unit half written: Escape stops the job instead.
    if (job_) {
        cancelWholeUnit();
        return;
    }
    // With a link open or values typed and not yet set, the window asks first (Cancel by default).
    if (!closeConfirmed_ && !askBeforeClosing()) return;
    closeConfirmed_ = false;
    LabelledDialog::reject();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close box: as Escape.
    if (job_) {
        cancelWholeUnit();
        event->ignore();
        return;
    }
    if (!askBeforeClosing()) {
        event->ignore();
        return;
    }
    closeConfirmed_ = true;  // QDialog's own close calls reject(): no second question
    LabelledDialog::closeEvent(event);
    closeConfirmed_ = false;
}

bool MainWindow::askBeforeClosing() {
    const bool open = link_->isOpen() || link_->opening();
    const bool typed = hasUnsetChanges();
    if (!open && !typed) return true;
    std::string question;
    if (open)
        question = filledPlaceholders(lookup("IDD_ASK_CLOSE_LINK", kLongText), {{"{port}", link_->portName()}});
    if (typed) question += (question.empty() ? "" : "\n") + lookup("IDD_ASK_CLOSE_TYPED", kLongText);
    QWidget* starter = focusWidget();
    const bool confirmed = prompts_->confirmClose(question);
    if (!confirmed) restoreFocus(starter);
    return confirmed;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the focused button, as Space does; anywhere else it is ignored, and it
        // never closes the window (no button is the default).
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible() && event->modifiers() == Qt::NoModifier)
            button->click();
        event->accept();
        return;
    }
    LabelledDialog::keyPressEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu bar's own items: one action each, wherever it is offered.
    QMenu menu(this);
    menu.addAction(saveAction_);
    menu.addAction(writeAction_);
    menu.addAction(compareAction_);
    menu.addAction(setAllShownAction_);
    compareAction_->setEnabled(true);
    setAllShownAction_->setEnabled(link_->isOpen() && !wholeUnitRunning());
    finder_->addItem(menu);
    menu.addSeparator();
    menu.addAction(aboutAction_);
    menu.exec(event->globalPos());
}

// --- Accessibility and notes --------------------------------------------------------------------

void MainWindow::afterRelabel() {
    refreshMnemonics();
    relabelMenuBar();
    layoutNotes();
    refreshAccessibleNames();
}

namespace {
// The link bar's keys, the same in every language: Alt and the letter. A language whose text
// marks the letter ("&Open") shows it underlined; for one whose text marks none (Chinese labels
// carry no Latin letter) the window binds the same key itself.
struct Mnemonic {
    ControlId control;  // what the key presses or focuses
    ControlId label;    // the text that may mark the letter
    Qt::Key key;
};
constexpr Mnemonic kMnemonics[] = {
    {ControlId::OpenButton, ControlId::OpenButton, Qt::Key_O},
    {ControlId::CloseButton, ControlId::CloseButton, Qt::Key_C},
    {ControlId::QueryAllButton, ControlId::QueryAllButton, Qt::Key_Q},
    {ControlId::SetAllButton, ControlId::SetAllButton, Qt::Key_S},
    {ControlId::PortBox, ControlId::PortCaption, Qt::Key_P},
    {ControlId::BaudRateBox, ControlId::BaudRateCaption, Qt::Key_B},
};
bool marksMnemonic(const QString& text) { return !QKeySequence::mnemonic(text).isEmpty(); }
}  // namespace

void MainWindow::refreshMnemonics() {
    for (const Mnemonic& m : kMnemonics) {
        const bool own = !marksMnemonic(controlText(m.label));
        const QKeySequence key(Qt::ALT | m.key);
        if (auto* button = qobject_cast<QPushButton*>(control(m.control))) {
            // A text with a marked letter has set its own key already.
            if (own) button->setShortcut(key);
            continue;
        }
        QShortcut*& shortcut = boxShortcuts_[m.control == ControlId::PortBox ? 0 : 1];
        if (!shortcut) {
            shortcut = new QShortcut(key, this);
            QWidget* box = control(m.control);
            connect(shortcut, &QShortcut::activated, this, [box] { box->setFocus(Qt::ShortcutFocusReason); });
        }
        shortcut->setEnabled(own);
    }
}

void MainWindow::layoutNotes() {
    // Notes wrap to as many lines as their text needs and stack below each other, so a language
    // with longer notes than the built-in ones still shows all of them whole.
    const QWidget* group = control(ControlId::NotesGroup);
    const DialogUnits du(font());
    int y = group->geometry().top() + du.y(11);
    for (const ControlSpec& spec : mainWindowControls()) {
        if (!isNoteLabel(spec.id)) continue;
        auto* note = controls_.get<QLabel>(spec.id);
        const int width = note->width();
        const int height = std::max(note->heightForWidth(width), du.y(8));
        note->setGeometry(note->x(), y, width, height);
        y += height + du.y(2);
    }
}

QString MainWindow::textOr(const char* key, const char* builtIn) const {
    const QString text = QString::fromStdString(lookup(key, kLongText)).trimmed();
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

void MainWindow::refreshAccessibleNames() {
    auto textOf = [this](ControlId id, const char* fallback) {
        const QString text = QString(controlText(id)).remove(QLatin1Char('&')).trimmed();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    auto joined = [](const QString& a, const QString& b) { return QStringLiteral("%1, %2").arg(a, b); };
    const QString floorHeader = textOf(ControlId::FloorHeader, "Floor");
    const QString idHeader = controlText(ControlId::IdHeader).trimmed().isEmpty()
                                 ? QString::fromStdString(lookup("IDD_STATIC_ID", kLongText)).trimmed()
                                 : controlText(ControlId::IdHeader).trimmed();
    const QString idName = idHeader.isEmpty() ? QStringLiteral("ID") : idHeader;
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        const QString portName = textOf(row.label, "Port");
        auto named = [&](ControlId id, const QString& what) { control(id)->setAccessibleName(joined(what, portName)); };
        named(row.floorBox, floorHeader);
        named(row.idBox, idName);
        for (ControlId button : {row.query, row.set, row.del}) named(button, controlText(button));
    }
    // Settings rows: named after what the row sets (the group, or for group 3's two rows the row's
    // own subject), the result box and the list told apart by what each holds.
    const QString valueRead = textOr("IDD_ACC_RESULT", "读取值");
    const QString valueToSet = textOr("IDD_ACC_CHOICE", "设置值");
    const QString seconds = textOr("IDD_ACC_SECONDS", "秒");
    for (auto& [listId, caption] : listCaptions_)
        for (const SettingRow& row : kSettingRows)
            if (row.valueList == listId) caption->setText(settingSubject(row));
    for (const SettingRow& row : kSettingRows) {
        const QString subject = settingSubject(row);
        control(row.resultBox)->setAccessibleName(joined(subject, valueRead));
        nameList(row.valueList, joined(subject, valueToSet));
        for (ControlId button : {row.queryButton, row.setButton})
            control(button)->setAccessibleName(joined(controlText(button), subject));
    }
    // The "s" labels, in window order: after the result box and the list of each time.
    const QList<QWidget*> unitLabels = controls_.findAll(ControlId::Unnumbered);
    const ControlId besideSeconds[] = {ControlId::UnlockTime1ResultBox, ControlId::UnlockTime1List,
                                       ControlId::UnlockTime2ResultBox, ControlId::UnlockTime2List};
    for (int i = 0; i < unitLabels.size() && i < 4; ++i) {
        QWidget* beside = control(besideSeconds[i]);
        const QString name =
            beside->accessibleName().isEmpty() ? beside->accessibleDescription() : beside->accessibleName();
        unitLabels[i]->setAccessibleName(joined(name, seconds));
    }
    // Lists with a caption beside them are named by it, as its buddy; the description repeats it.
    control(ControlId::PortBox)->setAccessibleDescription(textOf(ControlId::PortCaption, "Port"));
    // Named apart from the link bar's group, which may carry the same word ("串口").
    control(ControlId::PortBox)->setAccessibleName(joined(textOf(ControlId::PortCaption, "Port"), valueToSet));
    control(ControlId::BaudRateBox)->setAccessibleDescription(textOf(ControlId::BaudRateCaption, "Baud rate"));
    control(ControlId::LanguageList)->setAccessibleDescription(textOf(ControlId::LanguageCaption, "Language"));
    const QString monitor = textOf(ControlId::MonitorGroup, "Serial data");
    control(ControlId::MonitorTextLog)->setAccessibleName(joined(monitor, textOr("IDD_ACC_TEXT_LOG", "接收文本")));
    control(ControlId::MonitorSendBox)->setAccessibleName(joined(monitor, textOr("IDD_ACC_SEND_TEXT", "发送文本")));
    control(ControlId::MonitorHexLog)->setAccessibleName(joined(monitor, textOr("IDD_ACC_HEX_LOG", "接收字节")));
    // The edit field inside an editable list is named as its list.
    for (const ControlSpec& spec : mainWindowControls())
        if (spec.kind == ControlKind::EditableList && list(spec.id)->lineEdit())
            list(spec.id)->lineEdit()->setAccessibleName(control(spec.id)->accessibleName());
    for (ControlId button : {ControlId::MonitorSendButton, ControlId::MonitorClearButton})
        control(button)->setAccessibleName(joined(controlText(button), monitor));
    // Labels, groups and the link bar's buttons are named by what they show, which Qt keeps current.
    refreshMarkers();
}

QString MainWindow::settingSubject(const SettingRow& row) const {
    // The two rows that share group 3 are named by their own subject.
    if (row.code == CMD_CARD_PERMISSION) return textOr("IDD_ACC_CARD_PERMISSION", "刷卡权限");
    if (row.code == CMD_UNLOCK_TIME_1) return textOr("IDD_ACC_UNLOCK_TIME1", "开锁时间1");
    const QString group = controlText(row.group).trimmed();
    return group.isEmpty() ? QStringLiteral("Setting") : group;
}

void MainWindow::nameList(ControlId id, const QString& name) {
    // Some platforms announce a drop-down list by its value alone: the description (and, where a
    // caption stands beside it, the caption as its buddy) says what the value is for.
    QWidget* list = control(id);
    list->setAccessibleName(name);
    list->setAccessibleDescription(name);
}

}  // namespace liftdesk
