/*
 * Keeps a journal of writes as one JSON object a line, and reads it back to find what can be
 * undone. On the writing side open puts down the begin step, recordRequest the changes of one
 * request, recordOutcome what became of them and end the result, tied together by the group's ID.
 * On the reading side readJournal cuts the text into lines, LineReader turns a line into
 * LineFields, and applyStep adds it to its group, found through GroupIndex. undoneGroups and
 * newestGroupToUndo then work on the finished groups.
 */
#include "client/write_journal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <ctime>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "client/journal_file.h"
#include "client/json_writer.h"
#include "files/file_locations.h"

namespace liftdesk {

namespace {
const char* const kJournalFileName = "journal.jsonl";
// Written into the begin step as "journal"; the reader here parses that field and passes over it.
constexpr int kJournalFormat = 1;

// The names of the steps and of the fields (docs/journal.md).
const char* const kBegin = "begin";
const char* const kChange = "change";
const char* const kOutcome = "outcome";
const char* const kEnd = "end";

// Atomic, so that groups begun by several threads within one millisecond still get different IDs.
std::atomic<int> groupsStarted{0};

// outcomeOfName searches this list: an outcome missing from it would be written under its name but
// read back as Unknown.
const WriteOutcome kOutcomes[] = {WriteOutcome::Pending, WriteOutcome::Acknowledged, WriteOutcome::Unknown,
                                  WriteOutcome::Refused};

WriteOutcome outcomeOfName(std::string_view name) {
    for (WriteOutcome outcome : kOutcomes)
        if (name == outcomeName(outcome)) return outcome;
    return WriteOutcome::Unknown;  // a word this program does not know promises nothing
}

// "20261218T082000123Z-4242-1": the time the group began, the program's process and its count.
std::string newGroupId(const std::string& time) {
    std::string compact;
    for (char c : time)
        if (c != '-' && c != ':' && c != '.') compact += c;
    return compact + "-" + std::to_string(currentProcessId()) + "-" + std::to_string(++groupsStarted);
}

// ---- Reading a line: one flat JSON object of strings, numbers, true, false and null. ----

// The fields of a step as views into its line (or, for a string with escapes, into the reader's
// own copies): a long journal is read without a copy of every field.
struct LineFields {
    std::string_view group, step, time, program, action, line, file, undoes, section, key, label, outcome, result;
    // Optional because "" is a value of its own: "before" given as null, or not at all, leaves
    // this unset.
    std::optional<std::string_view> before, written;
    long long request = 0, speed = 0;
    bool backup = true;
};

// Reads one line from left to right, with at_ as the position of the next character. The methods
// move at_ past what they take; after a false the position and the fields may be half done, so the
// line has to be given up. The exception is skip, whose false means only that another character
// stands there.
class LineReader {
public:
    // `unescaped` keeps the strings that had escapes, for as long as the fields are used.
    LineReader(std::string_view text, std::deque<std::string>& unescaped) : text_(text), unescaped_(unescaped) {}

    bool read(LineFields& out) {
        if (!skip('{')) return false;
        if (skip('}')) return atEnd();
        for (;;) {
            std::string_view name;
            if (!string(name) || !skip(':')) return false;
            if (!value(name, out)) return false;
            // A comma leads back to a name, so a comma before the closing brace makes the line
            // unreadable.
            if (skip(',')) continue;
            return skip('}') && atEnd();
        }
    }

private:
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    bool skip(char c) {
        blanks();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool atEnd() {
        blanks();
        return at_ == text_.size();
    }

    // Code points below 0x80 take one byte, larger ones two to four. U+00E9 becomes C3 A9: 0xE9 >>
    // 6 is 3, and 0xE9 & 0x3F is 0x29.
    static void appendUtf8(std::string& out, unsigned long code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool hex4(unsigned long& code) {
        if (at_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned long>(digit);
        }
        return true;
    }

    // The next quote or backslash from `from`: npos when none.
    std::size_t quoteOrEscape(std::size_t from) const {
        for (std::size_t i = from; i < text_.size(); ++i)
            if (text_[i] == '"' || text_[i] == '\\') return i;
        return std::string_view::npos;
    }

    bool string(std::string_view& out) {
        if (!skip('"')) return false;
        const std::size_t start = at_;
        const std::size_t end = quoteOrEscape(at_);
        if (end == std::string_view::npos) return false;
        if (text_[end] == '"') {  // no escape: the text itself
            out = text_.substr(start, end - start);
            at_ = end + 1;
            return true;
        }
        // at_ still stands at the start of the string here, so the copy also takes in the plain
        // text before the first escape.
        std::string copy;
        for (;;) {
            const std::size_t plain = quoteOrEscape(at_);
            if (plain == std::string_view::npos) return false;
            copy.append(text_.data() + at_, plain - at_);
            at_ = plain + 1;
            if (text_[plain] == '"') break;
            if (at_ >= text_.size()) return false;
            const char c = text_[at_++];
            switch (c) {
            case '"': case '\\': case '/': copy += c; break;
            case 'b': copy += '\b'; break;
            case 'f': copy += '\f'; break;
            case 'n': copy += '\n'; break;
            case 'r': copy += '\r'; break;
            case 't': copy += '\t'; break;
            case 'u': {
                unsigned long code = 0;
                if (!hex4(code)) return false;
                if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    unsigned long low = 0;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(copy, code);
                break;
            }
            default: return false;
            }
        }
        // The view is taken after the move, from the string in its lasting place; a view of the
        // local copy would end with this call.
        unescaped_.push_back(std::move(copy));
        out = unescaped_.back();
        return true;
    }

    // Whole numbers only. Of "1.5" it takes the 1, and read then fails at the point, where it
    // wants a comma or a brace. The return value asks for at least one digit, so a lone "-" is no
    // number, and neither is the start of a nested object or array.
    bool number(long long& out) {
        blanks();
        const std::size_t start = at_;
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) ++at_;
        out = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') out = out * 10 + (text_[at_++] - '0');
        if (negative) out = -out;
        return at_ > start + (negative ? 1 : 0);
    }

    bool word(std::string_view w) {
        blanks();
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    // The first character decides the kind of value. A field with an unknown name is still parsed
    // and then dropped, so a line with additional fields stays readable.
    bool value(std::string_view name, LineFields& out) {
        blanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') {
            std::string_view text;
            if (!string(text)) return false;
            store(name, text, out);
            return true;
        }
        if (c == 't' || c == 'f') {
            const bool truth = c == 't';
            if (!word(truth ? "true" : "false")) return false;
            if (name == "backup") out.backup = truth;
            return true;
        }
        if (c == 'n') return word("null");  // a value not known: left unset
        long long n = 0;
        if (!number(n)) return false;
        if (name == "request") out.request = n;
        if (name == "speed") out.speed = n;
        return true;
    }

    static void store(std::string_view name, std::string_view text, LineFields& out) {
        // The most frequent first: every step has a group, a step and a time.
        std::string_view* const fields[] = {&out.group,   &out.step,  &out.time, &out.outcome, &out.section,
                                            &out.key,     &out.label, &out.result, &out.program, &out.action,
                                            &out.line,    &out.file,  &out.undoes};
        // Paired with fields by position: a name added here needs its target at the same index
        // there.
        static constexpr std::string_view names[] = {"group", "step",   "time",    "outcome", "section",
                                                     "key",   "label",  "result",  "program", "action",
                                                     "line",  "file",   "undoes"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (name == names[i]) {
                *fields[i] = text;
                return;
            }
        }
        if (name == "before") out.before = text;
        if (name == "written") out.written = text;
    }

    std::string_view text_;
    // A deque, because push_back leaves the strings already in it where they are. In a vector,
    // growing could move them and break the views that LineFields holds.
    std::deque<std::string>& unescaped_;
    std::size_t at_ = 0;
};

// The groups read so far, found by name. The steps of a group follow its start closely (other
// programs' steps come between only while both write): the newest groups are looked at first, and
// an index of every group is made only for a step that comes long after its start.
class GroupIndex {
public:
    explicit GroupIndex(JournalReading& journal) : journal_(journal) {}

    void add(JournalGroup group) {
        journal_.groups.push_back(std::move(group));
        // An empty index has not been built yet and will take in this group when it is; once
        // built, it has to be kept up here.
        if (!index_.empty()) index_.emplace(journal_.groups.back().id, journal_.groups.size() - 1);
    }
    // Looks through the newest 64 groups, then in the index, which is built at the first miss and
    // covers the groups read so far. The pointer is good until the next add, which may move the
    // vector's contents; for the same reason the index holds positions, not pointers.
    JournalGroup* find(std::string_view id) {
        std::vector<JournalGroup>& groups = journal_.groups;
        const std::size_t recent = std::min<std::size_t>(groups.size(), 64);
        for (std::size_t i = 0; i < recent; ++i)
            if (groups[groups.size() - 1 - i].id == id) return &groups[groups.size() - 1 - i];
        if (index_.empty()) {
            index_.reserve(groups.size() * 2);
            for (std::size_t i = 0; i < groups.size(); ++i) index_.emplace(groups[i].id, i);
        }
        const auto found = index_.find(std::string(id));
        return found == index_.end() ? nullptr : &groups[found->second];
    }

private:
    JournalReading& journal_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Applies one step to the groups read so far; false when the line is no step of the journal.
bool applyStep(const LineFields& f, GroupIndex& groups) {
    if (f.group.empty()) return false;
    if (f.step == kBegin) {
        JournalGroup group;
        group.id = std::string(f.group);
        group.time = std::string(f.time);
        group.start = {std::string(f.program), std::string(f.action), std::string(f.line), static_cast<long>(f.speed),
                       f.backup,               std::string(f.file),   std::string(f.undoes)};
        groups.add(std::move(group));
        return true;
    }
    // An unknown step returns false and is counted as a skipped line, whereas a known step without
    // its group returns true and is not.
    const bool known = f.step == kChange || f.step == kOutcome || f.step == kEnd;
    JournalGroup* group = known ? groups.find(f.group) : nullptr;
    if (!group) return known;  // a step of a group whose start was lost is passed over
    if (f.step == kChange) {
        JournalChange change;
        change.request = static_cast<int>(f.request);
        change.time = std::string(f.time);
        change.item = {std::string(f.section), std::string(f.key)};
        if (f.before) change.before = std::string(*f.before);
        change.written = std::string(f.written.value_or(std::string_view()));
        change.label = std::string(f.label);
        group->changes.push_back(std::move(change));
    } else if (f.step == kOutcome) {
        const WriteOutcome outcome = outcomeOfName(f.outcome);
        // Request numbers rise within a group, so the walk from the newest change can stop at the
        // first smaller one. One request may hold several changes: with requests 1, 2, 2, 3 and an
        // outcome for 2, it passes the 3, marks both 2s and stops at the 1.
        for (auto change = group->changes.rbegin(); change != group->changes.rend(); ++change) {
            if (change->request < f.request) break;
            if (change->request == f.request) change->outcome = outcome;
        }
    } else {
        group->result = std::string(f.result);
    }
    return true;
}
}  // namespace

// Tries at least once, then every 5 ms until the wait is over, and returns the last result, which
// may still be busy: the caller has to check for it. The steady clock keeps a change of the system
// time from stretching or cutting the wait.
long retryWhileBusy(const std::function<long()>& attempt, long busy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJournalLockWaitMs);
    for (;;) {
        const long result = attempt();
        if (result != busy || std::chrono::steady_clock::now() >= until) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string journalPath(const std::string& stateFolder) { return joinPath(stateFolder, kJournalFileName); }

Error journalError(const std::string& path, int systemError, const char* detail, ErrorCode code) {
    return Error::file(code, path).withSystemError(systemError).withDetail(detail);
}

// Goes by the code alone: an error that journalError made under another code does not count.
bool isJournalError(const Error& error) { return error.code == ErrorCode::FileWriteFailed; }

// These words are stored in the journal and read back by outcomeOfName. After a change of one, the
// lines written with the old word would read as Unknown.
const char* outcomeName(WriteOutcome outcome) {
    switch (outcome) {
    case WriteOutcome::Pending: return "pending";
    case WriteOutcome::Acknowledged: return "acknowledged";
    case WriteOutcome::Unknown: return "unknown";
    case WriteOutcome::Refused: break;
    }
    return "refused";
}

// UTC with fields of fixed width, such as "2026-12-18T08:20:00.123Z"; newGroupId strips the
// punctuation from this form.
std::string journalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    ::gmtime_r(&seconds, &utc);
#endif
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

Result<std::unique_ptr<WriteJournal>> WriteJournal::open(const std::string& stateFolder, GroupStart start) {
    if (stateFolder.empty()) return journalError(stateFolder, 0);
    const std::string path = journalPath(stateFolder);
    Result<std::unique_ptr<JournalFile>> file = JournalFile::open(stateFolder, path);
    if (!file) return file.error();
    std::unique_ptr<WriteJournal> journal(new WriteJournal(std::move(file.value()), path, std::move(start)));
    // The group begins on disk before anything is sent: a journal that takes nothing stops it here.
    if (const Result<Done> begun = journal->begin(); !begun) return begun.error();
    return journal;
}

WriteJournal::WriteJournal(std::unique_ptr<JournalFile> file, std::string path, GroupStart start)
    : file_(std::move(file)), path_(std::move(path)), start_(std::move(start)) {}

WriteJournal::~WriteJournal() = default;

Result<Done> WriteJournal::append(std::string lines, bool sync) { return file_->append(lines, sync); }

Result<Done> WriteJournal::begin() {
    const std::string time = journalTime();
    id_ = newGroupId(time);
    JsonWriter begin;
    begin.field("group", id_).field("step", kBegin).field("time", time).field("journal", kJournalFormat);
    begin.field("program", start_.program).field("action", start_.action).field("line", start_.line);
    begin.field("speed", static_cast<long long>(start_.speed)).field("backup", start_.backup);
    // Left out when empty; the reader's fields start empty, so both come back the same.
    if (!start_.file.empty()) begin.field("file", start_.file);
    if (!start_.undoes.empty()) begin.field("undoes", start_.undoes);
    return append(begin.str() + "\n");
}

// Puts the changes of one request down in a single append, under one number and one time. The
// number returned is what recordOutcome needs to name these changes later.
Result<int> WriteJournal::recordRequest(const std::vector<JournalChange>& changes) {
    const std::string time = journalTime();
    std::string lines;
    const int request = requests_ + 1;
    for (const JournalChange& change : changes) {
        JsonWriter line;
        line.field("group", id_).field("step", kChange).field("request", request).field("time", time);
        line.field("section", change.item.section).field("key", change.item.key);
        if (change.before)
            line.field("before", *change.before);
        else
            line.rawField("before", "null");
        line.field("written", change.written).field("label", change.label);
        lines += line.str() + "\n";
    }
    if (const Result<Done> appended = append(std::move(lines)); !appended) return appended.error();
    // Counted only after the append worked, so a request that could not be recorded does not use
    // up a number.
    requests_ = request;
    return request;
}

Result<Done> WriteJournal::recordOutcome(int request, WriteOutcome outcome) {
    JsonWriter line;
    line.field("group", id_).field("step", kOutcome).field("request", request).field("time", journalTime());
    line.field("outcome", outcomeName(outcome));
    // On disk with the next step, before the next request leaves: lost only with a power cut in
    // between, when the change reads as unknown, which the undo takes as it is.
    return append(line.str() + "\n", false);
}

Result<Done> WriteJournal::end(const std::string& result) {
    JsonWriter line;
    line.field("group", id_).field("step", kEnd).field("time", journalTime()).field("result", result);
    return append(line.str() + "\n");
}

Result<JournalReading> readJournal(const std::string& path) {
    Result<std::string> text = readJournalText(path);
    if (!text) return text.error();
    // The fields are views into this text. applyStep copies what it keeps into strings, so the
    // journal returned does not depend on it.
    const std::string_view all = text.value();
    JournalReading journal;
    GroupIndex groups(journal);
    std::deque<std::string> unescaped;
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = all.size();
        const std::string_view line = all.substr(at, end - at);
        // After a last line without a newline this lies one past the end, which ends the loop as
        // well.
        at = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        LineFields fields;
        // Strings unescaped for the line before are no longer needed, since applyStep has copied
        // them; clearing here keeps the deque from growing with the journal.
        if (!unescaped.empty()) unescaped.clear();
        // A last line without its newline was cut short, even when what came reads as a whole object.
        const bool read = terminated && LineReader(line, unescaped).read(fields) && applyStep(fields, groups);
        if (!read) {
            ++journal.skippedLines;
            // Set anew at each skipped line, and only the final line can lack its newline, so a
            // bad line further up leaves it false. A final line of nothing but blanks was passed
            // over above and does not count as torn.
            journal.tornLastLine = !terminated;
        }
    }
    return journal;
}

// Maps the ID of an undone group to the group that undid it, the latest one if there are several.
// An undo that recorded no change does not count, so its target can still be undone. The pointers
// lead into journal.groups and hold while that vector stays as it is.
std::unordered_map<std::string, const JournalGroup*> undoneGroups(const JournalReading& journal) {
    std::unordered_map<std::string, const JournalGroup*> undone;
    for (const JournalGroup& group : journal.groups)
        if (!group.start.undoes.empty() && !group.changes.empty()) undone[group.start.undoes] = &group;
    return undone;
}

// An undo is a group like the others and can be undone itself: if B undid A, the next answer is B,
// not A. Groups of other lines and groups without changes are passed over; nullptr means nothing
// is left to undo.
const JournalGroup* newestGroupToUndo(const JournalReading& journal, const std::string& line) {
    const std::unordered_map<std::string, const JournalGroup*> undone = undoneGroups(journal);
    for (auto group = journal.groups.rbegin(); group != journal.groups.rend(); ++group)
        if (group->start.line == line && !group->changes.empty() && !undone.count(group->id)) return &*group;
    return nullptr;
}

}  // namespace liftdesk
