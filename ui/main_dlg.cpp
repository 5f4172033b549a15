/*
 * Builds the main window from a table of control specs and runs it on the window's thread: clicks,
 * keys and a periodic timer come in, texts and notices go out. The constructor makes the notice
 * presenter and the link first, then the controls, then the start values, since later steps use
 * what earlier ones made. Effects posted by the link's worker pass through the effect queue and
 * are applied one at a time by applyEffect. After texts change, note positions and accessible
 * names must be worked out again, because both derive from the labels.
 */
#include "ui/main_dlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>

#include <iostream>

#include "window/port_rows.h"
#include "ui/app_icon.h"
#include "ui/dialog_font.h"
#include "ui/dialog_notice_presenter.h"
#include "ui/dialog_units.h"
#include "ui/main_layout.h"
#include "ui/port_combo_box.h"
#include "ui/window_text.h"

namespace liftdesk {

namespace {
// List 1003 takes its entries through its own class's constructor; the others are plain combo
// boxes whose spec decides whether text may be typed.
QComboBox* makeList(const ControlSpec& spec, QWidget* parent) {
    QComboBox* list = spec.id == 1003 ? new PortComboBox(initialListEntries(spec.id), parent) : new QComboBox(parent);
    if (spec.id != 1003) {
        list->setEditable(spec.kind == ControlKind::EditableList);
        list->addItems(initialListEntries(spec.id));
    }
    if (list->isEditable()) {
        // Typed text is taken as it stands: no completion, and Enter does not add it as an entry.
        list->setInsertPolicy(QComboBox::NoInsert);
        // An editable combo box comes with a completer of its own, so it has to be removed
        // explicitly.
        list->setCompleter(nullptr);
        list->setEditText(QString());
    }
    // Adding entries to an empty combo box selects the first one; this undoes that, and initDialog
    // later picks the lists that do start with an entry.
    list->setCurrentIndex(-1);
    return list;
}
}  // namespace

CMainDlg::CMainDlg(LanguageCatalog& catalog, Options options, QWidget* parent)
    : LabelledDialog(parent), catalog_(catalog), effects_([this] { drainEffects(); }) {
    // A presenter passed in is only borrowed and must outlive the window; the window's own one is
    // held by ownPresenter_.
    if (options.presenter) {
        presenter_ = options.presenter;
    } else {
        ownPresenter_ = std::make_unique<DialogNoticePresenter>(catalog_, this);
        presenter_ = ownPresenter_.get();
    }
    // These callbacks capture this window, so the link must not outlive it; the destructor sees to
    // that.
    LinkCallbacks callbacks;
    callbacks.postEffects = [this](WindowEffects&& effects) { postEffects(std::move(effects)); };
    callbacks.showNotice = [this](const std::string& text) { showNotice(text); };
    callbacks.setStatusText = [this](const std::string& text) { setStatusText(text); };
    callbacks.pause = std::move(options.pause);
    link_ = std::make_unique<LinkController>(catalog_.textLookup(), extensionMode_, std::move(callbacks));

    createControls();
    initDialog(options.initialPort);
}

CMainDlg::~CMainDlg() {
    // The worker posts into this window: it must have ended before any part of the window goes.
    if (timer_) timer_->stop();
    // timerTick uses link_ without a null check, which is why the timer is stopped before this.
    link_.reset();
}

void CMainDlg::createControls() {
    setFont(dialogFont(8));
    setWindowTitle(QStringLiteral("LiftdeskV1.0"));
    // System menu and minimise box, no maximise box; fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Units are measured from the window's font, so the font has to be set first. With a base
    // width of 6, 50 units become 50 * 6 / 4 = 75 pixels.
    const DialogUnits du(font());
    setFixedSize(du.x(kMainDialogWidth), du.y(kMainDialogHeight));

    // The star also accepts empty text, so a box can be cleared. The validator restrains typing
    // only; text set by the program bypasses it.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // Table order matters beyond layout: later siblings lie on top and follow in the Tab order, so
    // a group frame, which fills its background, has to come before the controls inside it.
    for (const ControlSpec& spec : mainWindowControls()) {
        const QString text = QString::fromUtf8(spec.text);
        QWidget* control = nullptr;
        switch (spec.kind) {
        case ControlKind::Group: control = new GroupFrame(text, this); break;
        case ControlKind::Label:
        case ControlKind::CentredLabel: {
            auto* label = new QLabel(text, this);
            // Keeps a language text containing angle brackets from being rendered as rich text.
            label->setTextFormat(Qt::PlainText);
            const bool centred = spec.kind == ControlKind::CentredLabel;
            label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            // Notes need wrapping for layoutNotes to get a height for their width.
            label->setWordWrap(centred || isNoteLabel(spec.id));
            control = label;
            break;
        }
        case ControlKind::Box: {
            auto* box = new QLineEdit(text, this);
            if (isDigitsOnlyBox(spec.id)) box->setValidator(new QRegularExpressionValidator(digits, box));
            control = box;
            break;
        }
        case ControlKind::MultiLineBox: control = new QPlainTextEdit(text, this); break;
        case ControlKind::List:
        case ControlKind::EditableList: control = makeList(spec, this); break;
        case ControlKind::Button: {
            auto* button = new QPushButton(text, this);
            // Enter belongs to no button: the window ignores it.
            button->setAutoDefault(false);
            // Copied so that the click handler holds the number itself and not a reference to the
            // table entry.
            const int id = spec.id;
            connect(button, &QPushButton::clicked, this, [this, id] { buttonClicked(id); });
            if (isInertButton(id)) button->setEnabled(false);
            control = button;
            break;
        }
        }
        control->setGeometry(du.rect(spec.x, spec.y, spec.width, spec.height));
        // Hidden controls are still created and registered, so code addressing them by number
        // needs no special case.
        if (isMonitorControl(spec.id)) {
            control->setVisible(false);
            control->setEnabled(false);
        }
        controls_.add(spec.id, control);
    }
    for (const PortRowIds& row : kPortRows) control(row.idBox)->setEnabled(false);

    // The table must make 1017 an editable list, or lineEdit() would be null. Both signals come
    // from user action only, so filling the list from code does not count as a pick.
    auto* languages = list(1017);
    connect(languages, &QComboBox::activated, this, [this](int index) { languagePicked(index); });
    connect(languages->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { languageShown_ = text; });

    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, [this] { showAbout(); });
}

// The language texts go on before the final afterRelabel, which measures the notes and reads the
// labels for the accessible names.
void CMainDlg::initDialog(const QString& initialPort) {
    setStatusText({});
    setWindowIcon(appIcon());

    timer_ = new QTimer(this);
    timer_->setInterval(kTimerPeriodMs);
    connect(timer_, &QTimer::timeout, this, [this] { timerTick(); });
    timer_->start();

    setControlText(1003, initialPort.toStdString());
    setControlText(1004, "9600");
    setControlText(1015, "60");
    setControlText(1011, "60");

    fillLanguageList();
    catalog_.applyTexts(*this, kDialogId);
    relocalise();
    // These lists start on their first entry; one without entries stays unselected.
    for (int id : {1008, 1014, 1016, 1019, 1020})
        if (list(id)->count() > 0) list(id)->setCurrentIndex(0);
    setIdColumn(false);
    afterRelabel();
}

QComboBox* CMainDlg::list(int id) const { return controls_.get<QComboBox>(id); }

// The ampersand makes A the item's keyboard mnemonic.
QString CMainDlg::aboutItemText() { return QString::fromUtf8("关于 软件(&A)..."); }

// --- Window operations ------------------------------------------------------------------------

void CMainDlg::setIdColumn(bool enabled) {
    for (const PortRowIds& row : kPortRows) control(row.idBox)->setEnabled(enabled);
}

// With the extension on, 1163 takes the floor text and 1164 the ID text; with it off, 1163 returns
// to its own text and 1164 goes blank. The accessible names are built from these headers, so they
// are refreshed last.
void CMainDlg::refreshHeaders(bool extension) {
    setControlText(1163, lookup(extension ? "IDD_STATIC_FLOOR" : "IDD102_1163", kLongText));
    setControlText(1164, extension ? lookup("IDD_STATIC_ID", kLongText) : std::string());
    refreshAccessibleNames();
}

// Empties the boxes but leaves the ID column enabled or disabled as it was.
void CMainDlg::clearPortBoxes() {
    for (const PortRowIds& row : kPortRows) {
        setControlText(row.floorBox, {});
        setControlText(row.idBox, {});
    }
}

void CMainDlg::setStatusText(const std::string& text) { setControlText(kStatusLineId, text); }

// --- Effects and notices ----------------------------------------------------------------------

void CMainDlg::postEffects(WindowEffects&& effects) { effects_.post(std::move(effects)); }

void CMainDlg::drainEffects() {
    // One at a time: a notice runs a modal loop, inside which the effects behind it are applied
    // by a nested drain, still in order.
    WindowEffect effect;
    while (effects_.pop(effect)) applyEffect(effect);
}

// Runs on the window's thread only, since it touches controls directly.
void CMainDlg::applyEffect(const WindowEffect& effect) {
    switch (effect.kind) {
    case WindowEffect::Kind::SetText: setControlText(effect.controlId, effect.text); break;
    case WindowEffect::Kind::Notice: showNotice(effect.text); break;
    case WindowEffect::Kind::IdColumn: setIdColumn(effect.on); break;
    case WindowEffect::Kind::RefreshHeaders: refreshHeaders(effect.on); break;
    case WindowEffect::Kind::ClearPortBoxes: clearPortBoxes(); break;
    case WindowEffect::Kind::LinkLost: {
        // The state is compared before and after, so a loss reported when the link is already
        // closed leaves the tooltip and the error output alone.
        const bool wasOpen = link_->isOpen();
        link_->handleLinkLost();
        if (wasOpen && !link_->isOpen()) {
            // An empty reason clears an earlier tooltip but writes no line to the error output.
            control(kStatusLineId)->setToolTip(QString::fromStdString(effect.text));
            if (!effect.text.empty()) std::cerr << "liftdesk: " << effect.text << std::endl;
        }
        break;
    }
    }
}

void CMainDlg::showNotice(const std::string& text) { presenter_->showNotice(text); }

void CMainDlg::showAbout() { presenter_->showAbout(); }

// --- Timer --------------------------------------------------------------------------------------

void CMainDlg::timerTick() {
    std::string textLog, hexLog;
    // The boxes are rewritten only when the monitor reports an update; the countdown below
    // advances on every tick regardless.
    if (link_->monitor().takeUpdate(textLog, hexLog)) pushMonitorLogs(textLog, hexLog);
    link_->countdown().tick();
}

void CMainDlg::pushMonitorLogs(const std::string& textLog, const std::string& hexLog) {
    setControlText(1012, textLog);
    setControlText(1001, hexLog);
}

// --- Keys and menu ------------------------------------------------------------------------------

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    // Covers the main and the keypad Enter key. Other keys go on to the base class, so Escape
    // still closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    LabelledDialog::keyPressEvent(event);
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* about = menu.addAction(aboutItemText());
    connect(about, &QAction::triggered, this, [this] { showAbout(); });
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

// --- Accessibility and notes --------------------------------------------------------------------

void CMainDlg::afterRelabel() {
    layoutNotes();
    refreshAccessibleNames();
}

void CMainDlg::layoutNotes() {
    // Notes wrap to as many lines as their text needs and stack below each other, so a language
    // with longer notes than the built-in ones still shows all of them whole.
    const QWidget* group = control(kNotesGroupId);
    const DialogUnits du(font());
    // Counted from the group's top on every call, so repeated relabelling does not push the notes
    // further down.
    int y = group->geometry().top() + du.y(11);
    for (const ControlSpec& spec : mainWindowControls()) {
        if (!isNoteLabel(spec.id)) continue;
        auto* note = controls_.get<QLabel>(spec.id);
        const int width = note->width();
        // A note takes at least 8 units, even when its text is empty. With a base height of 16, a
        // note 32 pixels high plus the 2-unit gap of 4 puts the next one 36 pixels lower.
        const int height = std::max(note->heightForWidth(width), du.y(8));
        note->setGeometry(note->x(), y, width, height);
        y += height + du.y(2);
    }
}

// The English fallbacks step in where a label is blank, so that a screen reader still has
// something to say.
void CMainDlg::refreshAccessibleNames() {
    auto textOf = [this](int id, const char* fallback) {
        const QString text = controlText(id).trimmed();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    const QString floorHeader = textOf(1163, "Floor");
    // Header 1164 is blank while the extension is off, yet the ID boxes still need a name; it is
    // then looked up in the language texts, with "ID" as the last resort.
    const QString idHeader = controlText(1164).trimmed().isEmpty()
                                 ? QString::fromStdString(lookup("IDD_STATIC_ID", kLongText)).trimmed()
                                 : controlText(1164).trimmed();
    const QString idName = idHeader.isEmpty() ? QStringLiteral("ID") : idHeader;
    for (int port = 1; port <= kPortCount; ++port) {
        const PortRowIds& row = portRow(port);
        const QString portName = textOf(row.label, "Port");
        auto named = [&](int id, const QString& what) {
            // Both parts are filled in by one arg call, so a percent sign and digit inside a label
            // are not taken for a placeholder. "Floor" and "Port 3" give "Floor, Port 3".
            control(id)->setAccessibleName(QStringLiteral("%1, %2").arg(what, portName));
        };
        named(row.floorBox, floorHeader);
        named(row.idBox, idName);
        for (int button : {row.query, row.set, row.del}) named(button, controlText(button));
    }
    // Settings rows: every control named after its group, buttons with their own label first.
    struct Row {
        // All five fields are control numbers; the group's text supplies the name for the other
        // four.
        int group, result, query, list, set;
    };
    // Group 1148 appears twice because it holds two settings, whose result and value controls
    // therefore share one name.
    static constexpr Row rows[] = {{1146, 1088, 1087, 1016, 1086}, {1147, 1084, 1083, 1014, 1082},
                                   {1148, 1059, 1072, 1008, 1073}, {1148, 1070, 1077, 1015, 1076},
                                   {1149, 1071, 1080, 1011, 1079}, {1157, 1074, 1081, 1019, 1075},
                                   {1159, 1124, 1125, 1020, 1122}};
    // For the first row, 1088 and 1016 get the text of 1146 alone, while buttons 1087 and 1086 put
    // their own label before it.
    for (const Row& row : rows) {
        const QString group = textOf(row.group, "Setting");
        control(row.result)->setAccessibleName(group);
        control(row.list)->setAccessibleName(group);
        for (int button : {row.query, row.set})
            control(button)->setAccessibleName(QStringLiteral("%1, %2").arg(controlText(button), group));
    }
    control(1003)->setAccessibleName(textOf(1127, "Port"));
    control(1004)->setAccessibleName(textOf(1128, "Baud rate"));
    control(1017)->setAccessibleName(textOf(1155, "Language"));
    const QString monitor = textOf(1156, "Serial data");
    // All three controls carry the same name, taken from the label of 1156.
    for (int id : {1012, 1009, 1001}) control(id)->setAccessibleName(monitor);
    // Labels, groups and the link bar's buttons are named by what they show, which Qt keeps current.
}

}  // namespace liftdesk
