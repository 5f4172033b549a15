/*
 * Lists the units of a site file in a table, reads them in the background and saves the result as
 * a record. openSite checks the file, fills the table and starts refresh, which posts one task to
 * the reading thread. That task hands each unit's state, then the whole list, back through
 * toWindow_, so unitRead and refreshDone change members and widgets on the window's thread only.
 * stop_ both marks a refresh as running and carries the request to stop it. generation_ tells the
 * results of the current refresh from those of one given up.
 */
#include "ui/site_window.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/build_version.h"
#include "client/line_transport.h"
#include "client/unit_search_line.h"
#include "files/ini_file.h"
#include "files/safe_file.h"
#include "i18n/placeholder_text.h"
#include "transport/line.h"
#include "ui/open_failure_text.h"
#include "ui/site_record_pdf.h"
#include "ui/whole_unit_dialogs.h"
#include "window/exchange_failure_text.h"
#include "window/file_failure_text.h"
#include "window/profile_failure_text.h"
#include "window/profile_files.h"

namespace liftdesk {

namespace {
// The order is that of the header labels in retranslate and of the texts in showRow. StateColumn
// stays last before ColumnCount: the constructor sizes all columns below it to their contents and
// stretches it alone. ColumnCount is 4, the table's width in columns.
enum Column { NameColumn, LocationColumn, LineColumn, StateColumn, ColumnCount };

QString q(const std::string& text) { return QString::fromStdString(text); }

// The keys of the window's own texts; those of failures it words come with their families.
constexpr const char* kKeys[] = {
    "IDD_MENU_OPEN_SITE",
    "IDD_SITE_OPEN_TITLE",
    "IDD_SITE_TITLE",
    "IDD_SITE_TITLE_NAMED",
    "IDD_SITE_OPEN",
    "IDD_SITE_REFRESH",
    "IDD_SITE_CANCEL",
    "IDD_SITE_RECORD",
    "IDD_SITE_CLOSE",
    "IDD_SITE_FILTER",
    "IDD_SITE_RECORD_FILTER_PDF",
    "IDD_SITE_RECORD_FILTER_HTML",
    "IDD_SITE_RECORD_TITLE",
    "IDD_SITE_COL_NAME",
    "IDD_SITE_COL_LOCATION",
    "IDD_SITE_COL_LINE",
    "IDD_SITE_COL_STATE",
    "IDD_SITE_LINE",
    "IDD_SITE_STATE_READING",
    "IDD_SITE_STATE_NOTREAD",
    "IDD_SITE_STATE_ANSWERS",
    "IDD_SITE_STATE_MATCHES",
    "IDD_SITE_STATE_DIFFERS",
    "IDD_SITE_STATE_PROFILE_BAD",
    "IDD_SITE_STATE_NOANSWER",
    "IDD_SITE_DIFFERENCE",
    "IDD_SITE_NO_FLOOR",
    "IDD_SITE_PROFILE",
    "IDD_SITE_PROGRESS",
    "IDD_SITE_CANCELLING",
    "IDD_SITE_SUMMARY",
    "IDD_SITE_CANCELLED",
    "IDD_SITE_NONE",
    "IDD_SITE_REFUSED",
    "IDD_SITE_FAULT_SECTION",
    "IDD_SITE_FAULT_NONAME",
    "IDD_SITE_FAULT_KEY",
    "IDD_SITE_FAULT_NOPORT",
    "IDD_SITE_FAULT_EMPTY",
    "IDD_SITE_FAULT_BAUD",
    "IDD_SITE_FAULT_NOUNITS",
    "IDD_SITE_RECORD_SAVED",
    "IDD_SITE_RECORD_FAILED",
    "IDD_SITE_ACC_TABLE",
    "IDD_SITE_ACC_DETAIL",
};

// Open failures come from opening the line; the rest from using it.
bool isExchangeFailure(ErrorCode code) {
    // Decides which family of texts words the error in failureWords. A code not listed falls to
    // the opening texts, so a new code for a failure during an exchange has to be added here.
    switch (code) {
    case ErrorCode::WriteTimedOut:
    case ErrorCode::LineGone:
    case ErrorCode::ClosedAtOnce:
    case ErrorCode::LineWriteFailed:
    case ErrorCode::NoAnswer:
    case ErrorCode::RequestUnsent:
    case ErrorCode::AnswerUnreadable:
    case ErrorCode::Interrupted: return true;
    default: break;
    }
    return false;
}

// A unit stopped before its line was opened: nothing was asked of it.
bool notAsked(const UnitState& state) {
    // Interrupted alone also fits a unit stopped in the middle of its reading; the empty subject
    // tells the two apart. detailWords then gives no reason, and refreshDone leaves the unit
    // marked as unread.
    return !state.answers() && state.lineError && state.lineError->code == ErrorCode::Interrupted &&
           state.lineError->subject.empty();
}

// The text of a site file's fault; nullptr for the layout's, which a profile's texts word.
const char* siteFaultKey(SiteProblem problem) {
    // openSite takes nullptr as the sign to word the refusal from its `layout` part instead. A
    // value outside the enumerators ends at the last return and is treated the same way.
    switch (problem) {
    case SiteProblem::Layout: return nullptr;
    case SiteProblem::UnknownSection: return "IDD_SITE_FAULT_SECTION";
    case SiteProblem::UnitWithoutName: return "IDD_SITE_FAULT_NONAME";
    case SiteProblem::UnknownKey: return "IDD_SITE_FAULT_KEY";
    case SiteProblem::PortMissing: return "IDD_SITE_FAULT_NOPORT";
    case SiteProblem::EmptyValue: return "IDD_SITE_FAULT_EMPTY";
    case SiteProblem::BadBaud: return "IDD_SITE_FAULT_BAUD";
    case SiteProblem::NoUnits: return "IDD_SITE_FAULT_NOUNITS";
    }
    return nullptr;
}

// Each unit's port opened by name, for queries only; a stop takes effect after the request in hand.
Result<std::unique_ptr<Transport>> openUnitLine(const std::string& port, long baud) {
    // Ownership of the opened line moves into the transport, and with it to the caller. When the
    // port cannot be opened, the opening error is passed on as it is and no transport is made.
    Result<std::unique_ptr<Line>> line = openLine(port, baud, OpenersLook::WhenAnswersFail);
    if (!line) return line.error();
    return std::unique_ptr<Transport>(std::make_unique<LineTransport>(std::move(line.value())));
}

std::string folderOf(const std::string& path) {
    // absolutePath ends without a slash except for a root folder, hence the test:
    // "/srv/north/site.ini" gives "/srv/north/", while "/site.ini" gives "/" and not "//".
    const QString folder = QFileInfo(q(path)).absolutePath();
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')).toStdString();
}
}  // namespace

std::vector<std::string> SiteWindow::textKeys() { return {std::begin(kKeys), std::end(kKeys)}; }

// Builds the widgets once and without texts; retranslate supplies those at the end. The catalog is
// kept by reference, so it has to outlive the window.
SiteWindow::SiteWindow(const LanguageCatalog& catalog, Options options, QWidget* parent)
    : QDialog(parent), catalog_(catalog), options_(std::move(options)) {
    // Filled in here so that refresh can hand openLine on without asking whether it is set.
    if (!options_.openLine) options_.openLine = openUnitLine;
    setObjectName(QStringLiteral("siteWindow"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    openButton_ = new QPushButton(this);
    refreshButton_ = new QPushButton(this);
    cancelButton_ = new QPushButton(this);
    recordButton_ = new QPushButton(this);
    closeButton_ = new QPushButton(this);
    openButton_->setObjectName(QStringLiteral("openSiteButton"));
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    recordButton_->setObjectName(QStringLiteral("recordButton"));
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    // Enter belongs to the table (it opens the unit chosen): no button takes it.
    for (QPushButton* button :
         {openButton_, refreshButton_, cancelButton_, recordButton_, closeButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    top->addWidget(openButton_);
    top->addWidget(refreshButton_);
    top->addWidget(cancelButton_);
    top->addStretch(1);
    top->addWidget(recordButton_);
    layout->addLayout(top);

    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("siteTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);  // Tab leaves the table for the next control
    table_->verticalHeader()->setVisible(false);
    // Name, location and line as wide as their texts; the state takes the rest.
    for (int column = 0; column < StateColumn; ++column)
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
    table_->setWordWrap(false);
    layout->addWidget(table_, 1);

    detail_ = new QPlainTextEdit(this);
    detail_->setObjectName(QStringLiteral("unitDetail"));
    detail_->setReadOnly(true);
    detail_->setTabChangesFocus(true);
    detail_->setMaximumBlockCount(200);
    // Room for four lines of text and a small margin: with a line spacing of 16 pixels the box is
    // 4 * 16 + 12 = 76 high. Longer details scroll.
    detail_->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    layout->addWidget(detail_);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("siteStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("siteProgress"));
    // Shown by refresh and hidden again by refreshDone.
    progress_->setVisible(false);
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(closeButton_);
    layout->addLayout(bottom);

    // Without these calls Tab would follow the order of creation, in which the Close button comes
    // before the table. The calls form a chain: each starts from the control the previous one
    // ended with.
    setTabOrder(openButton_, refreshButton_);
    setTabOrder(refreshButton_, cancelButton_);
    setTabOrder(cancelButton_, recordButton_);
    setTabOrder(recordButton_, table_);
    setTabOrder(table_, detail_);
    setTabOrder(detail_, closeButton_);

    connect(openButton_, &QPushButton::clicked, this, [this] { chooseSite(); });
    connect(refreshButton_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(recordButton_, &QPushButton::clicked, this, [this] { chooseRecordFile(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { reject(); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { showDetail(); });
    // Double-click, and Enter on the row in hand (the view's activation).
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // Rows and units share their index, so the row picks the unit directly. The bounds are
        // checked first because the index comes from the view and not from the site.
        if (!site_ || index.row() < 0 || index.row() >= static_cast<int>(site_->units.size()))
            return;
        const SiteUnit& unit = site_->units[static_cast<std::size_t>(index.row())];
        emit openUnitRequested(q(unit.port), unit.baud);
    });
    // The shortcut does not pass through the button, so it asks for the button's state itself: the
    // key does nothing without a site or during a refresh.
    auto* refreshKey = new QShortcut(QKeySequence(QKeySequence::Refresh), this);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        if (refreshButton_->isEnabled()) refresh();
    });

    // Comes after all widgets exist, since it writes to each button, the table, the detail box and
    // the progress bar. Through updateButtons it also sets which buttons are enabled at the start.
    retranslate();
    resize(760, 460);
}

// Runs before the members are destroyed. reader_ goes first among them and is joined, so setting
// the flag here keeps that wait short; the task holds the same flag through its own shared
// pointer.
SiteWindow::~SiteWindow() {
    if (stop_) stop_->store(true);
}

std::string SiteWindow::text(const char* key) const { return catalog_.lookup(key, kLongText); }
QString SiteWindow::qtext(const char* key) const { return q(text(key)); }

// Writes the texts anew from the current language; openSite calls it too, for the title that names
// the site. The title is set first because the progress bar's accessible name contains it. A site
// without a name is shown by its file's name.
void SiteWindow::retranslate() {
    setWindowTitle(
        site_
            ? q(filledPlaceholders(
                  text("IDD_SITE_TITLE_NAMED"),
                  {{"{site}", site_->name.empty() ? QFileInfo(q(sitePath_)).fileName().toStdString()
                                                  : site_->name}}))
            : qtext("IDD_SITE_TITLE"));
    const std::pair<QPushButton*, const char*> buttons[] = {{openButton_, "IDD_SITE_OPEN"},
                                                            {refreshButton_, "IDD_SITE_REFRESH"},
                                                            {cancelButton_, "IDD_SITE_CANCEL"},
                                                            {recordButton_, "IDD_SITE_RECORD"},
                                                            {closeButton_, "IDD_SITE_CLOSE"}};
    // A label such as "&Refresh" is shown with its mnemonic, while the accessible name becomes
    // "Refresh".
    for (const auto& [button, key] : buttons) {
        button->setText(qtext(key));
        // Named as the main window names its buttons: their label without the mnemonic's mark.
        button->setAccessibleName(QString(button->text()).remove(QLatin1Char('&')).trimmed());
    }
    table_->setHorizontalHeaderLabels({qtext("IDD_SITE_COL_NAME"), qtext("IDD_SITE_COL_LOCATION"),
                                       qtext("IDD_SITE_COL_LINE"), qtext("IDD_SITE_COL_STATE")});
    table_->setAccessibleName(qtext("IDD_SITE_ACC_TABLE"));
    detail_->setAccessibleName(qtext("IDD_SITE_ACC_DETAIL"));
    progress_->setAccessibleName(
        QStringLiteral("%1, %2").arg(qtext("IDD_ACC_PROGRESS"), windowTitle()));
    // Rows are worded again from the stored states, so no unit is asked anew. showDetail follows
    // because it copies its text from the row just written.
    if (site_) {
        for (int row = 0; row < table_->rowCount(); ++row) showRow(row);
        showDetail();
    } else {
        status_->setText(qtext("IDD_SITE_NONE"));
    }
    updateButtons();
}

// Derives everything from stop_, site_ and everRead_ and keeps no state of its own, so it has to
// be called after these change.
void SiteWindow::updateButtons() {
    const bool busy = refreshing();
    openButton_->setEnabled(!busy);
    refreshButton_->setEnabled(site_ && !busy);
    cancelButton_->setEnabled(busy);
    // The record lists what the units hold as read: not before they were read, nor while they are.
    recordButton_->setEnabled(site_ && everRead_ && !busy);
}

void SiteWindow::chooseSite() {
    std::string path;
    if (options_.siteFile) {
        path = options_.siteFile();
    } else {
        // Where the window's other file dialogs start, and remembered as they remember.
        DialogWholeUnitPrompts prompts(catalog_, this);
        path = prompts.fileToRead(text("IDD_SITE_OPEN_TITLE"), text("IDD_SITE_FILTER"));
    }
    // An empty path means that the person cancelled; the site shown and any refresh in hand are
    // then left alone.
    if (!path.empty()) openSite(path);
}

// The file is named from sitePath_, not from a parameter, so openSite stores the path before it
// calls this. The reason goes on a second line.
void SiteWindow::showSiteProblem(const std::string& why) {
    status_->setText(q(filledPlaceholders(text("IDD_SITE_REFUSED"), {{"{file}", sitePath_}})) +
                     QLatin1Char('\n') + q(why));
}

bool SiteWindow::openSite(const std::string& path) {
    // A refresh in hand is stopped and forgotten: what it still tells belongs to the site before.
    if (stop_) {
        // The flag is set before the pointer is dropped, as afterwards the window can no longer
        // reach it. Clearing stop_ lets the refresh at the end of this method start. Raising
        // generation_ makes unitRead and refreshDone drop results that are already queued.
        stop_->store(true);
        stop_.reset();
        ++generation_;
    }
    const Result<IniDocument> ini = IniDocument::read(path);
    sitePath_ = path;
    if (!ini) {
        showSiteProblem(fileFailureText(ini.error(), catalog_.textLookup()));
        return false;
    }
    const Result<Site, SiteRefusal> site = readSite(ini.value(), folderOf(path));
    if (!site) {
        const SiteRefusal& r = site.error();
        // Not every refusal has a line, section, key and value to fill in: the layout's has no key
        // here and is worded by the profile's texts.
        const char* key = siteFaultKey(r.problem);
        showSiteProblem(key ? filledPlaceholders(text(key), {{"{line}", std::to_string(r.line)},
                                                             {"{section}", r.section},
                                                             {"{key}", r.key},
                                                             {"{value}", r.value}})
                            : profileFailureText(r.layout, catalog_.textLookup()));
        return false;
    }
    // site_ and the states are replaced only from here on, once the file has been read and
    // checked. The site is shared and const so that a reading task can keep using it on its own
    // thread after the window has moved on to another.
    site_ = std::make_shared<const Site>(site.value());
    states_.assign(site_->units.size(), UnitState{});
    // Each state points into the units of site_, which therefore must not be resized or outlived.
    // The pointer is set even before anything is read, since detailWords follows it without a
    // check.
    for (std::size_t i = 0; i < states_.size(); ++i) states_[i].unit = &site_->units[i];
    read_.assign(states_.size(), false);
    everRead_ = false;
    // The order matters: showRow indexes states_ and read_, so both have their size before
    // fillTable runs, and retranslate rewrites rows, so their cells have to exist by then. refresh
    // comes last and turns the rows from unread to being read.
    fillTable();
    retranslate();
    refresh();
    return true;
}

// Gives each cell an item, because showRow and showDetail use the items without testing for null.
// The table owns them; clearContents deletes those of the site before.
void SiteWindow::fillTable() {
    table_->clearContents();
    table_->setRowCount(static_cast<int>(site_->units.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < ColumnCount; ++column)
            table_->setItem(row, column, new QTableWidgetItem);
        showRow(row);
    }
    // Selecting a row fires itemSelectionChanged and so fills the detail box.
    if (table_->rowCount() > 0) table_->selectRow(0);
}

// Empty when the line had no error. The same words serve the detail box and, through saveRecord,
// the record.
std::string SiteWindow::failureWords(const UnitState& state) const {
    if (!state.lineError) return {};
    return isExchangeFailure(state.lineError->code)
               ? exchangeFailureText(*state.lineError, catalog_.textLookup())
               : openFailureText(*state.lineError, catalog_.textLookup());
}

// The short text of the state column. Whether the unit answers is settled first, as the comparison
// with a profile says nothing about a silent unit. An answering unit that has no profile, or was
// not compared, is just said to answer.
std::string SiteWindow::stateWords(const UnitState& state) const {
    if (!state.answers()) {
        // Stopped (Cancel, or the window closed) before or while it was read.
        if (!state.lineError || state.lineError->code == ErrorCode::Interrupted)
            return text("IDD_SITE_STATE_NOTREAD");
        return text("IDD_SITE_STATE_NOANSWER");
    }
    switch (state.profile) {
    case UnitState::Profile::Matches: return text("IDD_SITE_STATE_MATCHES");
    case UnitState::Profile::Differs:
        return filledPlaceholders(text("IDD_SITE_STATE_DIFFERS"), {{"{count}", std::to_string(state.differences.size())}});
    case UnitState::Profile::Unreadable: return text("IDD_SITE_STATE_PROFILE_BAD");
    case UnitState::Profile::None:
    case UnitState::Profile::NotCompared: break;
    }
    return text("IDD_SITE_STATE_ANSWERS");
}

// The state on the first line, then one line for each thing known about it. A unit that differs
// from its profile in two values gives four lines: the state, the profile's file and the two
// differences.
std::string SiteWindow::detailWords(const UnitState& state) const {
    std::string detail = stateWords(state);
    // Skips empty texts, so that a failure without words leaves no blank line.
    auto add = [&detail](const std::string& line) {
        if (!line.empty()) detail += "\n" + line;
    };
    // A unit that was not asked has nothing to explain beyond its state. One interrupted during
    // its reading does get the reason.
    if (!state.answers() && !notAsked(state)) add(failureWords(state));
    const SiteUnit& unit = *state.unit;
    if (!unit.profile.empty())
        add(filledPlaceholders(text("IDD_SITE_PROFILE"), {{"{file}", unit.profile}}));
    // A difference may have an empty value on one side; words stand in for it so that the line
    // does not show a gap.
    const auto floorText = [this](const std::string& value) {
        return value.empty() ? text("IDD_SITE_NO_FLOOR") : value;
    };
    for (const ProfileDifference& d : state.differences)
        add(filledPlaceholders(text("IDD_SITE_DIFFERENCE"), {{"{section}", d.section},
                                                             {"{key}", d.key},
                                                             {"{unit}", floorText(d.unit)},
                                                             {"{profile}", floorText(d.profile)}}));
    if (state.profileFileError)
        add(fileFailureText(*state.profileFileError, catalog_.textLookup()));
    if (state.profileRefusal) add(profileFailureText(*state.profileRefusal, catalog_.textLookup()));
    return detail;
}

// Writes one row from states_ and read_. While read_ is false the stored state is not used, as it
// may come from an earlier refresh; refreshing() then decides between "reading" and "not read", so
// stop_ has to be up to date before the call.
void SiteWindow::showRow(int row) {
    const std::size_t i = static_cast<std::size_t>(row);
    const SiteUnit& unit = site_->units[i];
    const UnitState& state = states_[i];
    const bool known = read_[i];
    const std::string line = filledPlaceholders(
        text("IDD_SITE_LINE"), {{"{port}", unit.port}, {"{speed}", std::to_string(unit.baud)}});
    const std::string words =
        known ? stateWords(state)
              : text(refreshing() ? "IDD_SITE_STATE_READING" : "IDD_SITE_STATE_NOTREAD");
    const QString detail = q(known ? detailWords(state) : words);
    const QString texts[ColumnCount] = {q(unit.name), q(unit.location), q(line), q(words)};
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem* item = table_->item(row, column);
        item->setText(texts[column]);
        // The state's tool tip carries the full detail, and showDetail takes its text from there.
        // The other columns repeat their own text, which may be cut off in the cell.
        item->setToolTip(column == StateColumn ? detail : texts[column]);
        // The state in words for a screen reader, the reason with it.
        if (column == StateColumn) item->setData(Qt::AccessibleDescriptionRole, detail);
    }
}

// Composes nothing itself: it copies the unit's name and the tool tip left by showRow. After a
// change of state, showRow therefore has to run first.
void SiteWindow::showDetail() {
    const QList<QTableWidgetItem*> chosen = table_->selectedItems();
    if (chosen.isEmpty() || !site_) {
        detail_->clear();
        return;
    }
    const int row = chosen.front()->row();
    const QTableWidgetItem* state = table_->item(row, StateColumn);
    detail_->setPlainText(table_->item(row, NameColumn)->text() + QStringLiteral(": ") +
                          state->toolTip());
}

// Starts a reading of all units and returns at once; the results arrive later through unitRead and
// refreshDone. It does nothing without a site or while another refresh runs.
void SiteWindow::refresh() {
    if (!site_ || refreshing()) return;
    const std::uint64_t generation = ++generation_;
    // A new flag for each refresh: a task stopped earlier keeps its own, still set, and cannot be
    // revived by this one. From here on refreshing() is true, which the rows and buttons below
    // depend on.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // Hides the earlier results without erasing them: states_ keeps its size and contents until
    // each unit's new state comes in.
    read_.assign(states_.size(), false);
    doneCount_ = 0;
    progress_->setRange(0, static_cast<int>(site_->units.size()));
    progress_->setValue(0);
    progress_->setVisible(true);
    status_->setText(
        q(filledPlaceholders(text("IDD_SITE_PROGRESS"),
                             {{"{done}", "0"}, {"{count}", std::to_string(site_->units.size())}})));
    for (int row = 0; row < table_->rowCount(); ++row) showRow(row);
    showDetail();
    updateButtons();

    // The units read on the reading thread (readSiteUnits runs its own workers, one per line);
    // each state, then the whole, posted back here.
    std::shared_ptr<const Site> site = site_;
    // Copies made on the window's thread for the task to use on its own. openSite may replace
    // site_ and drop stop_ while the task runs; the shared pointers keep the old site and flag
    // alive until it ends.
    std::shared_ptr<std::atomic<bool>> stop = stop_;
    const SiteLineOpener open = options_.openLine;
    const SiteOptions reading = options_.reading;
    // Two names of one device (ttyUSB0, /dev/ttyUSB0) are one line: its units are read in turn.
    const SearchPortIdentity identity = searchPortIdentity();
    // On the reading thread `this` serves only to reach toWindow_; the members are touched by the
    // posted functions, which run in runPosted. The generation travels with each result so that it
    // can be matched on arrival.
    reader_.post([this, site, stop, open, reading, identity, generation] {
        std::vector<UnitState> states =
            readSiteUnits(*site, open, reading, identity, stop.get(), [&](const UnitState& state) {
                // The distance from the first unit is the index: for the third unit the pointers
                // differ by 2, which is also its row. This needs state.unit to point into this
                // very site's units.
                const std::size_t index = static_cast<std::size_t>(state.unit - site->units.data());
                // The state is captured by value, since the reference belongs to the reading and
                // the function runs later on another thread.
                toWindow_.post(std::function<void()>([this, generation, index, state] { unitRead(generation, index, state); }));
            });
        // Held by a shared pointer so that copying the std::function does not copy the list. It is
        // moved out once, when the function runs.
        auto all = std::make_shared<std::vector<UnitState>>(std::move(states));
        toWindow_.post(std::function<void()>([this, generation, all] { refreshDone(generation, std::move(*all)); }));
    });
}

// Runs the waiting functions in turn until the queue is empty, so one call may deal with several
// results, and a call that finds none does nothing.
void SiteWindow::runPosted() {
    WindowWork work;
    while (toWindow_.pop(work))
        if (work.task) work.task();
}

// Takes one unit's state as soon as it is known, ahead of the full list. Results of a refresh
// given up are dropped before the index is used, as it would refer to another site's units.
void SiteWindow::unitRead(std::uint64_t generation, std::size_t index, const UnitState& state) {
    if (generation != generation_ || index >= states_.size()) return;
    states_[index] = state;
    // Counted before the mark is set, so a second report of the same unit replaces its state
    // without moving the progress on.
    if (!read_[index]) ++doneCount_;
    read_[index] = true;
    showRow(static_cast<int>(index));
    progress_->setValue(static_cast<int>(doneCount_));
    // After Cancel, units still report what was in hand; the notice that the reading is being
    // cancelled stays and is not overwritten by the progress.
    if (stop_ && !stop_->load())
        status_->setText(q(filledPlaceholders(text("IDD_SITE_PROGRESS"),
                                              {{"{done}", std::to_string(doneCount_)},
                                               {"{count}", std::to_string(states_.size())}})));
    // Only the chosen row feeds the detail box, so the other units' results leave it as it is.
    const QList<QTableWidgetItem*> chosen = table_->selectedItems();
    if (!chosen.isEmpty() && chosen.front()->row() == static_cast<int>(index)) showDetail();
}

// Ends the refresh with the full list, which also covers units that sent no state of their own. A
// result of an older generation is ignored whole: the flag and widgets already belong to a newer
// refresh or site.
void SiteWindow::refreshDone(std::uint64_t generation, std::vector<UnitState> states) {
    if (generation != generation_) return;
    // Asked before the reset below, which drops the flag. The reset in turn comes before the rows
    // and buttons are updated, because both depend on refreshing().
    const bool cancelled = stop_ && stop_->load();
    states_ = std::move(states);
    stop_.reset();
    everRead_ = true;
    std::size_t answered = 0, good = 0, finished = 0;
    // Counts for the summary. Of five units, if one matches, one differs, one gives no answer and
    // two are interrupted without answering, finished is 3 and answered is 2: no answer is a
    // finished reading, an interruption is not.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        read_[i] = !notAsked(states_[i]);
        const bool stopped =
            states_[i].lineError && states_[i].lineError->code == ErrorCode::Interrupted;
        finished += stopped ? 0u : 1u;
        answered += states_[i].answers() ? 1u : 0u;
        good += states_[i].good() ? 1u : 0u;
    }
    progress_->setVisible(false);
    const std::string summary =
        filledPlaceholders(text("IDD_SITE_SUMMARY"), {{"{count}", std::to_string(states_.size())},
                                                      {"{answered}", std::to_string(answered)},
                                                      {"{good}", std::to_string(good)}});
    // A cancelled refresh first tells how far it came, then gives the same summary. In the example
    // above that is 3 of 5.
    status_->setText(cancelled
                         ? q(filledPlaceholders(text("IDD_SITE_CANCELLED"),
                                                {{"{done}", std::to_string(finished)},
                                                 {"{count}", std::to_string(states_.size())}})) +
                               QLatin1Char(' ') + q(summary)
                         : q(summary));
    for (int row = 0; row < table_->rowCount(); ++row) showRow(row);
    showDetail();
    updateButtons();
    // Last, when the states, table and buttons are settled and stop_ is clear, so a receiver may
    // read states() or start another refresh.
    emit refreshed();
}

// Only asks: stop_ stays in place until refreshDone arrives, so the window remains busy and no
// second refresh can start meanwhile. Without a running refresh it does nothing.
void SiteWindow::cancel() {
    if (!stop_) return;
    stop_->store(true);
    status_->setText(qtext("IDD_SITE_CANCELLING"));
}

// Reached from the Close button, and through QDialog also from Escape and the window's own close
// button.
void SiteWindow::reject() {
    // Closing stops the reading: its lines are closed after the request in hand.
    cancel();
    QDialog::reject();
}

void SiteWindow::chooseRecordFile() {
    // The same conditions as for the Record button in updateButtons, checked again before the file
    // is asked for.
    if (!site_ || !everRead_ || refreshing()) return;
    // Proposed beside the site file, named after it.
    const QFileInfo site(q(sitePath_));
    // completeBaseName drops only the last ending: "/srv/north.east.ini" proposes
    // "/srv/north.east-record.pdf".
    const std::string proposed =
        QDir(site.absolutePath())
            .filePath(site.completeBaseName() + QStringLiteral("-record.pdf"))
            .toStdString();
    std::string path;
    if (options_.recordFile) {
        path = options_.recordFile(proposed);
    } else {
        const QString pdf = qtext("IDD_SITE_RECORD_FILTER_PDF");
        const QString html = qtext("IDD_SITE_RECORD_FILTER_HTML");
        QFileDialog dialog(this, qtext("IDD_SITE_RECORD_TITLE"), q(proposed),
                           pdf + QStringLiteral(";;") + html);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        // The default ending follows the chosen filter, so a name typed without one gets ".html"
        // or ".pdf" to match. The filter is recognised by its full text, hence the copy of `html`.
        connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog, html](const QString& filter) {
                    dialog.setDefaultSuffix(filter == html ? QStringLiteral("html")
                                                           : QStringLiteral("pdf"));
                });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        // Gives the ending by the selected filter if the name still has none; saveRecord then goes
        // by the name's ending alone.
        path = recordPathFor(
            dialog.selectedFiles().front().toStdString(),
            dialog.selectedNameFilter() == html ? RecordFormat::Html : RecordFormat::Pdf);
        // Only a folder chosen in this dialog is remembered; a path supplied by
        // options_.recordFile is not.
        rememberProfileFolder(catalog_.settingsPath(),
                              QFileInfo(q(path)).absolutePath().toStdString());
    }
    if (path.empty()) return;
    // An empty reason means success; any other text goes into the failure notice.
    const std::string why = saveRecord(path);
    status_->setText(
        why.empty()
            ? q(filledPlaceholders(text("IDD_SITE_RECORD_SAVED"),
                                   {{"{count}", std::to_string(states_.size())}, {"{file}", path}}))
            : q(filledPlaceholders(text("IDD_SITE_RECORD_FAILED"), {{"{reason}", why}})));
}

std::string SiteWindow::saveRecord(const std::string& path) {
    if (!site_) return {};
    SiteRecord record;
    record.siteName = site_->name;
    record.technician = site_->technician;
    record.madeAt = options_.now ? options_.now()
                                 : QDateTime::currentDateTime()
                                       .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                       .toStdString();
    record.version = "liftdesk " + versionLine();
    // The record points at the states and does not copy them, so states_ must stay unchanged until
    // recordHtml has returned. Both happen in this one call on the window's thread.
    for (const UnitState& state : states_) record.units.push_back({&state, reportItems(state), {}});
    const auto failure = [this](const UnitState& state) { return failureWords(state); };
    const std::string html = recordHtml(record, failure);
    // Both formats start from the same page. The name decides: "a.HTM" is saved as HTML, "a.pdf"
    // and also "a.txt" as PDF. The PDF's bytes pass through std::string with their length, so zero
    // bytes in them are kept.
    const std::string bytes = recordFormatOf(path) == RecordFormat::Html
                                  ? html
                                  : recordPdf(html, windowTitle()).toStdString();
    const Result<Done> saved = saveFile(path, bytes);
    return saved ? std::string() : fileFailureText(saved.error(), catalog_.textLookup());
}

}  // namespace liftdesk
