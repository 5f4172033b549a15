#include "client/write_journal.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_map>

#include "client/journal_file.h"
#include "client/json_writer.h"
#include "files/file_locations.h"

namespace liftdesk {

namespace {
const char* const kJournalFileName = "journal.jsonl";
constexpr int kJournalFormat = 1;

// The names of the steps and of the fields (docs/journal.md).
const char* const kBegin = "begin";
const char* const kChange = "change";
const char* const kOutcome = "outcome";
const char* const kEnd = "end";

std::atomic<int> groupsStarted{0};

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

struct LineFields {
    std::string group, step, time, program, action, line, file, undoes, section, key, label, outcome, result;
    std::optional<std::string> before, written;
    long long request = 0, speed = 0;
    bool backup = true;
};

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool read(LineFields& out) {
        if (!skip('{')) return false;
        if (skip('}')) return atEnd();
        for (;;) {
            std::string name;
            if (!string(name) || !skip(':')) return false;
            if (!value(name, out)) return false;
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

    bool string(std::string& out) {
        if (!skip('"')) return false;
        for (;;) {
            const std::size_t plain = text_.find_first_of("\"\\", at_);
            if (plain == std::string_view::npos) return false;
            out.append(text_.data() + at_, plain - at_);
            at_ = plain + 1;
            if (text_[plain] == '"') return true;
            if (at_ >= text_.size()) return false;
            const char c = text_[at_++];
            switch (c) {
            case '"': case '\\': case '/': out += c; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned long code = 0;
                if (!hex4(code)) return false;
                if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    unsigned long low = 0;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default: return false;
            }
        }
    }

    bool number(long long& out) {
        blanks();
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        out = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') out = out * 10 + (text_[at_++] - '0');
        if (text_[start] == '-') out = -out;
        return at_ > start;
    }

    bool word(std::string_view w) {
        blanks();
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(const std::string& name, LineFields& out) {
        blanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') {
            std::string text;
            if (!string(text)) return false;
            store(name, std::move(text), out);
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

    static void store(const std::string& name, std::string text, LineFields& out) {
        std::string* const fields[] = {&out.group, &out.step,  &out.time,    &out.program, &out.action,
                                       &out.line,  &out.file,  &out.undoes,  &out.section, &out.key,
                                       &out.label, &out.outcome, &out.result};
        const char* const names[] = {"group", "step",   "time",    "program", "action", "line",  "file",
                                     "undoes", "section", "key", "label",   "outcome", "result"};
        for (std::size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
            if (name == names[i]) {
                *fields[i] = std::move(text);
                return;
            }
        }
        if (name == "before") out.before = std::move(text);
        if (name == "written") out.written = std::move(text);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Applies one step to the groups read so far; false when the line is no step of the journal.
bool applyStep(LineFields& f, JournalReading& journal, std::unordered_map<std::string, std::size_t>& index) {
    if (f.group.empty()) return false;
    if (f.step == kBegin) {
        JournalGroup group;
        group.id = f.group;
        group.time = std::move(f.time);
        group.start = {std::move(f.program), std::move(f.action), std::move(f.line), static_cast<long>(f.speed),
                       f.backup, std::move(f.file), std::move(f.undoes)};
        index[group.id] = journal.groups.size();
        journal.groups.push_back(std::move(group));
        return true;
    }
    const auto found = index.find(f.group);
    if (found == index.end()) return f.step == kChange || f.step == kOutcome || f.step == kEnd;  // its start was lost
    JournalGroup& group = journal.groups[found->second];
    if (f.step == kChange) {
        JournalChange change;
        change.request = static_cast<int>(f.request);
        change.time = std::move(f.time);
        change.item = {std::move(f.section), std::move(f.key)};
        change.before = std::move(f.before);
        change.written = f.written.value_or(std::string());
        change.label = std::move(f.label);
        group.changes.push_back(std::move(change));
        return true;
    }
    if (f.step == kOutcome) {
        const WriteOutcome outcome = outcomeOfName(f.outcome);
        for (auto change = group.changes.rbegin(); change != group.changes.rend(); ++change) {
            if (change->request < f.request) break;
            if (change->request == f.request) change->outcome = outcome;
        }
        return true;
    }
    if (f.step == kEnd) {
        group.result = std::move(f.result);
        return true;
    }
    return false;
}
}  // namespace

std::string journalPath(const std::string& stateFolder) { return joinPath(stateFolder, kJournalFileName); }

Error journalError(const std::string& path, int systemError, const char* detail, ErrorCode code) {
    Error error{code, systemError, path};
    error.detail = detail;
    return error;
}

bool isJournalError(const Error& error) { return error.code == ErrorCode::FileWriteFailed; }

const char* outcomeName(WriteOutcome outcome) {
    switch (outcome) {
    case WriteOutcome::Pending: return "pending";
    case WriteOutcome::Acknowledged: return "acknowledged";
    case WriteOutcome::Unknown: return "unknown";
    case WriteOutcome::Refused: break;
    }
    return "refused";
}

std::string journalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#ifdef _WIN32
    ::gmtime_s(&utc, &seconds);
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

Result<Done> WriteJournal::append(std::string lines) { return file_->append(lines); }

Result<Done> WriteJournal::begin() {
    const std::string time = journalTime();
    id_ = newGroupId(time);
    JsonWriter begin;
    begin.field("group", id_).field("step", kBegin).field("time", time).field("journal", kJournalFormat);
    begin.field("program", start_.program).field("action", start_.action).field("line", start_.line);
    begin.field("speed", static_cast<long long>(start_.speed)).field("backup", start_.backup);
    if (!start_.file.empty()) begin.field("file", start_.file);
    if (!start_.undoes.empty()) begin.field("undoes", start_.undoes);
    return append(begin.str() + "\n");
}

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
    requests_ = request;
    return request;
}

Result<Done> WriteJournal::recordOutcome(int request, WriteOutcome outcome) {
    JsonWriter line;
    line.field("group", id_).field("step", kOutcome).field("request", request).field("time", journalTime());
    line.field("outcome", outcomeName(outcome));
    return append(line.str() + "\n");
}

Result<Done> WriteJournal::end(const std::string& result) {
    JsonWriter line;
    line.field("group", id_).field("step", kEnd).field("time", journalTime()).field("result", result);
    return append(line.str() + "\n");
}

Result<JournalReading> readJournal(const std::string& path) {
    Result<std::string> text = readJournalText(path);
    if (!text) return text.error();
    const std::string_view all = text.value();
    JournalReading journal;
    std::unordered_map<std::string, std::size_t> index;
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = all.size();
        const std::string_view line = all.substr(at, end - at);
        at = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        LineFields fields;
        // A last line without its newline was cut short, even when what came reads as a whole object.
        const bool read = terminated && LineReader(line).read(fields) && applyStep(fields, journal, index);
        if (!read) {
            ++journal.skippedLines;
            journal.tornLastLine = !terminated;
        }
    }
    return journal;
}

std::unordered_map<std::string, const JournalGroup*> undoneGroups(const JournalReading& journal) {
    std::unordered_map<std::string, const JournalGroup*> undone;
    for (const JournalGroup& group : journal.groups)
        if (!group.start.undoes.empty() && !group.changes.empty()) undone[group.start.undoes] = &group;
    return undone;
}

const JournalGroup* newestGroupToUndo(const JournalReading& journal, const std::string& line) {
    const std::unordered_map<std::string, const JournalGroup*> undone = undoneGroups(journal);
    for (auto group = journal.groups.rbegin(); group != journal.groups.rend(); ++group)
        if (group->start.line == line && !group->changes.empty() && !undone.count(group->id)) return &*group;
    return nullptr;
}

}  // namespace liftdesk
