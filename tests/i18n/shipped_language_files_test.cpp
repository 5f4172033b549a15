// The language and settings files delivered beside the program.

#include <algorithm>
#include <cctype>
#include <set>

#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "window/option_lists.h"
#include "files/text_encoding.h"
#include "i18n/text_keys.h"
#include "window/port_rows.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_languages.h"

namespace liftdesk {
namespace {

// Checks the delivered language files and setting.ini as data, without opening a window. The list
// of languages found in the resource folder drives everything: the parameterised suite runs once
// for each language and loads its file afresh in each test, and the settings test goes through
// every pair of languages. Expected keys are built partly from the program's own tables and key
// helpers, so a row or option added there is demanded of each language at once. Placeholders are
// compared with the English file, which serves as the reference. The tests share no changing state
// and can run in any order.
const std::string kRes = LIFTDESK_RES_DIR;

using test::shippedLanguages;

// The same list feeds the parameterised suite below, so an empty one would leave no language file
// checked there. The size is asserted first because front() on an empty list is undefined.
TEST(ShippedLanguages, AreFoundBesideTheProgramEnglishFirst) {
    const std::vector<std::string> languages = shippedLanguages();
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages.front(), "English");
    EXPECT_NE(std::find(languages.begin(), languages.end(), "Chinese"), languages.end());
}

// Every key the program looks up in a language file.
std::vector<std::string> requiredKeys() {
    // Part of this list is kept by hand: a key written out below must be added here when the
    // program starts to look it up, or a language lacking it goes unnoticed. A key listed twice
    // does no harm, since it is merely looked up again.
    std::vector<std::string> keys;
    for (int dialog : {100, 102, 130, 134}) keys.push_back(titleKey(dialog));
    for (const char* button : {"IDD100_1", "IDD130_1", "IDD134_1", "IDD134_2"}) keys.push_back(button);
    // Labelled controls of the main window: groups, labels and buttons; Unnumbered is the "s" labels.
    using C = ControlId;
    // The controls of the port rows are not listed here; they come from kPortRows below.
    const ControlId labelled[] = {
        C::SerialPortGroup,        C::QueryAllButton,         C::SetAllButton,         C::DeleteAllButton,
        C::ClearPortBoxesButton,   C::PortCaption,            C::BaudRateCaption,      C::OpenButton,
        C::CloseButton,            C::PortsGroup,             C::FloorHeader,          C::DockingModeGroup,
        C::DockingModeQueryButton, C::DockingModeSetButton,   C::SystemTypeGroup,      C::SystemTypeQueryButton,
        C::SystemTypeSetButton,    C::CardPermissionGroup,    C::CardPermissionQueryButton,
        C::CardPermissionSetButton, C::UnlockTime1QueryButton, C::UnlockTime1SetButton, C::UnlockTime2Group,
        C::UnlockTime2QueryButton, C::UnlockTime2SetButton,   C::Unnumbered,           C::ElevatorCallGroup,
        C::ElevatorCallQueryButton, C::ElevatorCallSetButton, C::PortFunctionGroup,    C::PortFunctionQueryButton,
        C::PortFunctionSetButton,  C::NotesGroup,             C::Note1,                C::Note2,
        C::Note3,                  C::Note4,                  C::Note5,                C::Note6,
        C::LanguageCaption,        C::MonitorGroup,           C::MonitorSendButton,    C::MonitorClearButton};
    for (ControlId id : labelled) keys.push_back(controlKey(102, keyNumber(id)));
    // Each port row adds four keys: its label and its query, set and delete buttons.
    for (const PortRowIds& row : kPortRows)
        for (ControlId id : {row.label, row.query, row.set, row.del}) keys.push_back(controlKey(102, keyNumber(id)));
    // Gives IDD_MESSAGE1 and IDD_MESSAGE3 to IDD_MESSAGE30, 29 keys in all; number 2 is not
    // required.
    for (int n = 1; n <= 30; ++n)
        if (n != 2) keys.push_back("IDD_MESSAGE" + std::to_string(n));
    for (const char* key :
         {"IDD_STATUS1", "IDD_STATUS2", "IDD_STATUS3", "IDD_STATUS4", "IDD_STATIC_FLOOR", "IDD_STATIC_ID"})
        keys.push_back(key);
    // Entries count from 1, so a list with three entries asks for the keys of 1, 2 and 3. The
    // number comes from the option table, so a longer list requires more texts without a change
    // here.
    for (const OptionListSpec& spec : kOptionLists)
        for (int k = 1; k <= spec.entries; ++k) keys.push_back(optionKey(spec, k));
    // Why Open failed, accessible names and the window menu's about item.
    for (const char* key : {"IDD_OPENFAIL_NODEVICE",
                            "IDD_OPENFAIL_PERMISSION",
                            "IDD_OPENFAIL_PERMISSION_NOGROUP",
                            "IDD_OPENFAIL_INUSE",
                            "IDD_OPENFAIL_INUSE_UNKNOWN",
                            "IDD_OPENFAIL_INUSE_OPEN",
                            "IDD_OPENFAIL_INUSE_LOCKFILE",
                            "IDD_OPENFAIL_SPEED",
                            "IDD_OPENFAIL_NOTSERIAL",
                            "IDD_OPENFAIL_OWNTERMINAL",
                            "IDD_OPENFAIL_OTHER",
                            "IDD_OPENFAIL_BADADDRESS",
                            "IDD_OPENFAIL_NONAME",
                            "IDD_OPENFAIL_REFUSED",
                            "IDD_OPENFAIL_UNREACHABLE",
                            "IDD_OPENFAIL_TIMEOUT",
                            "IDD_OPENFAIL_SPEEDUNCONFIRMED",
                            "IDD_OPENFAIL_COMPORTREFUSED",
                            "IDD_OPENFAIL_CONVERTERSPEED",
                            "IDD_OPENFAIL_CLOSEDATONCE",
                            "IDD_OPENFAIL_TELNET",
                            "IDD_EXCHANGE_TELNET",
                            "IDD_STATUS_CONNECTED",
                            "IDD_ACC_RESULT",
                            "IDD_ACC_CHOICE",
                            "IDD_ACC_SECONDS",
                            "IDD_ACC_CARD_PERMISSION",
                            "IDD_ACC_UNLOCK_TIME1",
                            "IDD_ACC_TEXT_LOG",
                            "IDD_ACC_SEND_TEXT",
                            "IDD_ACC_HEX_LOG",
                            "IDD_MENU_ABOUT"})
        keys.push_back(key);
    // Find unit: the menu item, progress, reports and the choice among several units.
    for (const char* key : {"IDD_MENU_FIND_UNIT", "IDD_FIND_TITLE", "IDD_FIND_PROGRESS", "IDD_FIND_CANCELLING",
                            "IDD_FIND_NONE", "IDD_FIND_NOPORTS", "IDD_FIND_FOUND", "IDD_FIND_CHOOSE", "IDD_FIND_CHOICE"})
        keys.push_back(key);
    // The whole-unit operations: menu items, progress, questions, reports and the differences.
    for (const char* key : {"IDD_MENU_SAVE_UNIT",       "IDD_MENU_WRITE_FILE",  "IDD_WHOLE_SAVE_TITLE",
                            "IDD_WHOLE_WRITE_TITLE",    "IDD_WHOLE_FILTER",     "IDD_WHOLE_PROGRESS",
                            "IDD_WHOLE_CANCEL",         "IDD_WHOLE_CANCELLING", "IDD_WHOLE_CONFIRM_SET",
                            "IDD_WHOLE_NOTHING_TO_SET", "IDD_WHOLE_REFUSED",    "IDD_WHOLE_QUERY_DONE",
                            "IDD_WHOLE_SET_DONE",       "IDD_WHOLE_CANCELLED",  "IDD_WHOLE_CANCELLED_WRITES",
                            "IDD_WHOLE_NOANSWER",       "IDD_WHOLE_LINELOST",   "IDD_WHOLE_INFLIGHT",
                            "IDD_WHOLE_SAVED",          "IDD_WHOLE_NOT_SAVED",  "IDD_WHOLE_SAVEFAILED",
                            "IDD_WHOLE_UNREADABLE",     "IDD_WHOLE_BADFILE",    "IDD_WHOLE_WRITTEN",
                            "IDD_WHOLE_DIFF_TITLE",     "IDD_WHOLE_DIFFERS",    "IDD_WHOLE_COL_WHAT",
                            "IDD_WHOLE_COL_FILE",       "IDD_WHOLE_COL_UNIT", "IDD_WHOLE_CLOSE"})
        keys.push_back(key);
    // The port named in the status line and the questions; what Set all leaves out.
    for (const char* key : {"IDD_STATUS_CONNECTED_PORT", "IDD_STATUS_LOST", "IDD_ASK_DELETE_ALL", "IDD_NO_OPTIONS",
                            "IDD_WHOLE_LEFT_OUT", "IDD_WHOLE_SECONDS", "IDD_ACC_PROGRESS", "IDD_NOANSWER_PORT",
                            "IDD_NOANSWER"})
        keys.push_back(key);
    // The files of the window (menu bar, refusals, the write question, rows in words), the one
    // notice at a time, answers nobody asked for, and causes of file failures.
    for (const char* key :
         {"IDD_QT_LOCALE",          "IDD_MENU_FILE",           "IDD_MENU_HELP",           "IDD_FILES_LINK_CLOSED",
          "IDD_SAVE_REFUSE_SETTINGS", "IDD_SAVE_REFUSE_LANGUAGE", "IDD_SAVE_REFUSE_NOTPROFILE", "IDD_WRITE_UTF16",
          "IDD_WRITE_MORE_FAULTS",  "IDD_WRITE_QUESTION",      "IDD_WRITE_WHAT",          "IDD_WRITE_ADJUSTED",
          "IDD_WRITE_DETAILS_HEAD", "IDD_WRITE_DELETED",       "IDD_WRITE_WRITTEN_ADJUSTED", "IDD_WHOLE_NOT_WRITTEN",
          "IDD_WHOLE_NOANSWER_FIRST", "IDD_ROW_PORT_FLOOR",    "IDD_ROW_EXT_FLOOR",       "IDD_NOTICE_MORE",
          "IDD_UNREQUESTED_COUNT",  "IDD_UNREQUESTED_LAST",    "IDD_SYSERR_READONLY",     "IDD_SYSERR_LOOP",
          "IDD_SYSERR_NAMETOOLONG", "IDD_SYSERR_NOTFOLDER",    "IDD_SYSERR_IO"})
        keys.push_back(key);
    // Why a request to the unit failed, and why a file could not be read or saved.
    for (const char* key : {"IDD_EXCHANGE_NOANSWER",      "IDD_EXCHANGE_UNSENT",       "IDD_EXCHANGE_UNSENT_TIMEOUT",
                            "IDD_EXCHANGE_UNSENT_CLOSED", "IDD_EXCHANGE_PASSEDOVER",   "IDD_EXCHANGE_NOISE",
                            "IDD_EXCHANGE_LINEGONE",      "IDD_EXCHANGE_BADVALUE",     "IDD_EXCHANGE_STOPPED",
                            "IDD_EXCHANGE_STOPPED_WAITING", "IDD_FILEFAIL_MISSING",    "IDD_FILEFAIL_DIRECTORY",
                            "IDD_FILEFAIL_FIFO",          "IDD_FILEFAIL_FIFO_NOREADER", "IDD_FILEFAIL_DEVICE",
                            "IDD_FILEFAIL_SOCKET",        "IDD_FILEFAIL_TOOLARGE",     "IDD_FILEFAIL_READ_DENIED",
                            "IDD_FILEFAIL_UNREADABLE",    "IDD_FILEFAIL_UNDECODABLE",  "IDD_FILEFAIL_HARDLINKED",
                            "IDD_FILEFAIL_WRITE_DENIED",  "IDD_FILEFAIL_DISKFULL",     "IDD_FILEFAIL_WRITE"})
        keys.push_back(key);
    // Why a unit profile does not check out.
    for (const char* key : {"IDD_PROFILE_UNCLOSED",        "IDD_PROFILE_SECTION_TWICE", "IDD_PROFILE_NOT_KEYVALUE",
                            "IDD_PROFILE_BEFORE_SECTION",  "IDD_PROFILE_KEY_TWICE",     "IDD_PROFILE_UNKNOWN_SECTION",
                            "IDD_PROFILE_UNKNOWN_SETTING", "IDD_PROFILE_SECONDS",       "IDD_PROFILE_OPTION",
                            "IDD_PROFILE_UNKNOWN_PORT",    "IDD_PROFILE_FLOOR",         "IDD_PROFILE_UNKNOWN_EXT",
                            "IDD_PROFILE_EXT_FLOOR",       "IDD_PROFILE_EXT_FUNCTION",  "IDD_PROFILE_EMPTY"})
        keys.push_back(key);
    return keys;
}

// The facts a text names in braces ("{file}", "{request}"), each once.
std::set<std::string> placeholdersOf(const std::string& text) {
    // A set, so order and repetition are lost: "{done} of {total}, {done}" gives {done} and
    // {total}. This lets a translation put its facts in another order or name one twice.
    std::set<std::string> names;
    // The search goes on just after the opening brace, not after the closing one, so an opening
    // brace inside a pair starts a name of its own: "{a{b}" gives both "{a{b}" and "{b}".
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // An unclosed brace ends the scan and adds nothing. It is reported by
        // NamesItsFactsInBracesOnly, not here.
        if (close == std::string::npos) break;
        // The length takes in both braces: for "{file}" open is 0 and close is 5, so six
        // characters are kept.
        names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

// The parameter is a language name such as "English", which is also the file's name without .ini.
class ShippedLanguageFile : public ::testing::TestWithParam<std::string> {
protected:
    std::string path() const { return kRes + "/Language/" + GetParam() + ".ini"; }
};

TEST_P(ShippedLanguageFile, IsUtf8AndDeclaresItsLanguage) {
    // Works on the raw bytes, before any parsing, so that the encoding is judged as delivered. The
    // emptiness check comes first because an empty text has no invalid byte and would pass as
    // UTF-8.
    const std::string bytes = test::readFile(path());
    ASSERT_FALSE(bytes.empty()) << path();
    EXPECT_TRUE(isValidUtf8(bytes));
    // The language declared inside must equal the file's name, so a file copied as the start of a
    // new translation fails until its Language entry is changed.
    EXPECT_EQ(IniDocument::parse(bytes).get("Setting", "Language"), GetParam());
}

TEST_P(ShippedLanguageFile, DefinesEveryKeyTheProgramLooksUp) {
    const IniDocument doc = IniDocument::load(path());
    // A key that is present with an empty text fails just like one that is absent. EXPECT rather
    // than ASSERT lets one run name all the gaps of a language.
    for (const std::string& key : requiredKeys())
        EXPECT_FALSE(doc.get("String", key).empty()) << GetParam() << " lacks " << key;
}

TEST_P(ShippedLanguageFile, LeavesTheNoticeAndQuestionLabelsAlone) {
    // Applying texts to the notice and confirmation boxes would overwrite the text they show.
    const IniDocument doc = IniDocument::load(path());
    // Asks whether the key is there, not what it says: even a correct translation would be wrong
    // here.
    EXPECT_FALSE(doc.has("String", controlKey(130, keyNumber(NoticeControl::Text))));
    EXPECT_FALSE(doc.has("String", controlKey(134, keyNumber(QuestionControl::Text))));
}

TEST_P(ShippedLanguageFile, OptionEntriesOfAListAreDistinct) {
    // A result box is re-labelled by finding its text among the entries.
    const IniDocument doc = IniDocument::load(path());
    for (const OptionListSpec& spec : kOptionLists) {
        // A new set for each list: the same text may appear in two different lists, but not twice
        // in one. The second insert of an equal text returns false and names the key that repeats
        // it.
        std::set<std::string> seen;
        for (int k = 1; k <= spec.entries; ++k)
            EXPECT_TRUE(seen.insert(doc.get("String", optionKey(spec, k))).second) << optionKey(spec, k);
    }
}

TEST_P(ShippedLanguageFile, PortRowButtonsFitTheirWidth) {
    // 25 dialog units hold about six Latin letters or three Chinese characters.
    const IniDocument doc = IniDocument::load(path());
    for (const PortRowIds& row : kPortRows) {
        // The row's label is left out, as the limit is that of the buttons.
        for (ControlId id : {row.query, row.set, row.del}) {
            const std::string key = controlKey(102, keyNumber(id));
            const std::string text = doc.get("String", key);
            // A text fits if cutting it to the limit changes nothing. The limit of 6 has to change
            // together with the width of the buttons.
            EXPECT_EQ(truncateUtf8(text, 6), text) << key << " = " << text;
        }
    }
}

// One placeholder syntax in every language: a fact is named in braces ("{done} of {total}"), in
// lower-case letters; no text numbers its facts ("%1") or leaves a brace unclosed.
TEST_P(ShippedLanguageFile, NamesItsFactsInBracesOnly) {
    const IniDocument doc = IniDocument::load(path());
    // Counts the placeholders seen, so that a file whose String section is empty or not found
    // cannot pass by having nothing to check.
    int named = 0;
    for (const std::string& key : doc.keys("String")) {
        const std::string text = doc.get("String", key);
        // A percent sign is refused when a digit, "s" or "d" follows, as in "%1" or "%s"; "50%" at
        // the end of a text is allowed, and the size check keeps the look ahead inside the text.
        // The cast is needed because bytes of Chinese text can be negative as char, for which
        // isdigit is undefined.
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
            EXPECT_FALSE(at + 1 < text.size() && (std::isdigit(static_cast<unsigned char>(text[at + 1])) ||
                                                  text[at + 1] == 's' || text[at + 1] == 'd'))
                << GetParam() << " " << key << " = " << text;
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            const std::size_t close = text.find('}', open);
            // Stops this language's test at the first unclosed brace, since the name below cannot
            // be cut out without a closing one.
            ASSERT_NE(close, std::string::npos) << GetParam() << " " << key << " = " << text;
            // Without the braces this time: "{done}" at 0 closes at 5, leaving the four letters
            // "done". An opening brace inside a pair ends up in the name and fails the lower-case
            // check, as do digits, spaces and underscores.
            const std::string name = text.substr(open + 1, close - open - 1);
            EXPECT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                << GetParam() << " " << key << " = " << text;
            ++named;
        }
    }
    // Far fewer placeholders than this would mean that the texts were not read or had lost their
    // facts.
    EXPECT_GT(named, 20) << GetParam();
}

// A translation shows the same facts: a placeholder missing in one language would drop a fact there.
TEST_P(ShippedLanguageFile, TextsNameTheSameFactsAsEnglish) {
    // English runs through this test as well and is compared with itself. For it, only the count
    // at the end can fail.
    const IniDocument english = IniDocument::load(kRes + "/Language/English.ini");
    const IniDocument doc = IniDocument::load(path());
    int checked = 0;
    // Walks the English keys, so a text found only in the translation is not looked at.
    for (const std::string& key : english.keys("String")) {
        const std::set<std::string> names = placeholdersOf(english.get("String", key));
        // Texts without a placeholder in English are passed over and do not count as checked.
        if (names.empty()) continue;
        ++checked;
        // Sets are compared, so "{total}: {done}" matches "{done} of {total}", while a missing,
        // additional or misspelt name fails.
        EXPECT_EQ(placeholdersOf(doc.get("String", key)), names) << GetParam() << " " << key;
    }
    EXPECT_GT(checked, 20);
}

// The folder is listed when the tests are registered, before any of them runs, so a new language
// file is picked up without a change here. No name function is given, so the tests end in a
// number, with English as 0; the failure messages therefore carry the language name.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFile, ::testing::ValuesIn(shippedLanguages()));

TEST(ShippedSettingsFile, StartsInEnglishAndMapsDisplayNamesBothWays) {
    const IniDocument doc = IniDocument::load(kRes + "/setting.ini");
    EXPECT_EQ(doc.get("Setting", "Language"), "English");
    const std::vector<std::string> languages = shippedLanguages();
    // With two languages this makes four lookups: each language named in itself and in the other.
    for (const std::string& current : languages) {
        std::set<std::string> names;
        for (const std::string& other : languages) {
            // What the user sees for the language other while the program is shown in current.
            const std::string display = doc.get("String", displayNameKey(current, other));
            // Must stop here when the name is missing, because the name itself is the key of the
            // next lookup.
            ASSERT_FALSE(display.empty()) << displayNameKey(current, other);
            // The way back: the shown name is also a key in the String section, and its value is
            // the language's file name. That is how a name picked from a list can lead to its
            // file.
            EXPECT_EQ(doc.get("String", display), other) << display;
            names.insert(display);
        }
        // Two languages with the same shown name would share one key for the way back and could
        // not be told apart. The set then holds fewer names than there are languages.
        EXPECT_EQ(names.size(), languages.size()) << "display names in " << current << " must differ";
    }
}

}  // namespace
}  // namespace liftdesk
