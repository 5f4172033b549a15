#pragma once
// The journal of writes: every write our tools send to a unit, recorded before it is sent with the
// value the unit held before, and completed when its answer comes. One action (an apply, a Set all,
// an undo) is one group. The journal is one append-only file of JSON lines in the user's state
// folder (docs/journal.md); each step of a group is flushed and synced before the next request
// leaves (an outcome with the step after it), under a lock on the file, so that two programs
// writing at once keep one consistent file.
// A step that cannot be recorded (a full disk, a read-only folder, a lock not taken) is an Error,
// and the write it was for is then not sent.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "client/unit_item.h"

namespace liftdesk {

class JournalFile;

// The file the journal of a state folder is: "<folder>/journal.jsonl".
std::string journalPath(const std::string& stateFolder);

// The Error of a journal step: FileWriteFailed with the journal (or its folder) as subject, the
// system's error number, and as detail kJournalLocked when another program held the lock too long;
// FileUnreadable for a journal that cannot be read back.
inline constexpr const char* kJournalLocked = "journal-locked";
Error journalError(const std::string& path, int systemError, const char* detail = "",
                   ErrorCode code = ErrorCode::FileWriteFailed);
// Whether a write failed because it could not be recorded: then it was not sent.
bool isJournalError(const Error& error);

enum class WriteOutcome {
    Pending,       // recorded, no answer recorded (the program ended first): treated as unknown
    Acknowledged,  // the unit answered the write
    Unknown,       // no answer: the unit may or may not hold the value written
    Refused,       // the write did not take effect: the line did not take the request
};
const char* outcomeName(WriteOutcome outcome);  // "pending", "acknowledged", "unknown", "refused"

// What opens a group: which program writes, what it does, over which line.
struct GroupStart {
    std::string program;  // "liftctl", "liftdesk"
    std::string action;   // "set", "delete", "delete-all", "apply", "undo", ...
    std::string line;     // the port or network address, as the program opened it
    long speed = 0;       // the line speed in baud; 0 for a network line
    bool backup = true;   // false: written without reading first (--no-backup): the group cannot be undone
    std::string file;     // apply: the profile written; "" otherwise
    std::string undoes;   // undo: the group it undoes; "" otherwise
};

// One value a write changes (delete-all changes many with one request).
struct JournalChange {
    int request = 0;  // the request's number in its group, from 1
    std::string time;
    UnitItem item;
    std::optional<std::string> before;  // the value read just before; nullopt when not read
    std::string written;                // the value written, "" for a delete
    std::string label;                  // the request: "set floor 3 123"
    WriteOutcome outcome = WriteOutcome::Pending;
};

struct JournalGroup {
    std::string id;
    std::string time;
    GroupStart start;
    std::vector<JournalChange> changes;  // in the order they were recorded
    std::string result;                  // "done", "stopped", "failed"; "" when the group never ended
};

// Records one group. Its first step is on disk once it is open: a journal that cannot take it
// stops the action before anything is sent. A group without changes wrote nothing (a question
// answered no, a failed read); history and undo pass it over.
class WriteJournal {
public:
    // The journal of `stateFolder`, made (with the folder) when missing. Fails when the folder or
    // the file cannot be made or opened for writing.
    static Result<std::unique_ptr<WriteJournal>> open(const std::string& stateFolder, GroupStart start);
    ~WriteJournal();
    WriteJournal(const WriteJournal&) = delete;
    WriteJournal& operator=(const WriteJournal&) = delete;

    const std::string& groupId() const { return id_; }
    const GroupStart& start() const { return start_; }
    const std::string& path() const { return path_; }

    // Records the changes one request makes, before it is sent; its number for recordOutcome.
    Result<int> recordRequest(const std::vector<JournalChange>& changes);
    Result<Done> recordOutcome(int request, WriteOutcome outcome);
    // Closes the group.
    Result<Done> end(const std::string& result);

private:
    WriteJournal(std::unique_ptr<JournalFile> file, std::string path, GroupStart start);
    Result<Done> begin();
    Result<Done> append(std::string lines, bool sync = true);

    std::unique_ptr<JournalFile> file_;
    std::string path_;
    GroupStart start_;
    std::string id_;
    int requests_ = 0;
};

// The journal read back: every group in the order it began, with each change's outcome.
struct JournalReading {
    std::vector<JournalGroup> groups;
    int skippedLines = 0;       // lines that are not a step of the journal (a torn write), skipped
    bool tornLastLine = false;  // the last of them ends the file: a write cut short (power cut)
};

// A missing journal reads as empty. Fails only when the file exists and cannot be read.
Result<JournalReading> readJournal(const std::string& path);

// The groups an undo undid, each with the undo's group: an undo that wrote nothing undid nothing.
std::unordered_map<std::string, const JournalGroup*> undoneGroups(const JournalReading& journal);

// The group an undo on `line` undoes: the newest with changes that no undo undid; nullptr when
// there is none.
const JournalGroup* newestGroupToUndo(const JournalReading& journal, const std::string& line);

// The time now, as the journal writes it: "2026-12-18T08:20:00.123Z".
std::string journalTime();

}  // namespace liftdesk
