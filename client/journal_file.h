#pragma once
// The journal's file on the platform (journal_file_posix.cpp, journal_file_windows.cpp): opened for
// appending, and each append made under an exclusive lock on the file, after a newline when the
// file does not end with one (a line torn by a power cut stays a line of its own), and synced to
// the disk before it returns (unless asked not to).

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"

namespace liftdesk {

// How long an append waits for another program's lock (that program holds it only for one append
// and its sync) before it fails with kJournalLocked.
inline constexpr int kJournalLockWaitMs = 3000;

// Makes `attempt` until it takes the lock (0) or fails otherwise, trying again while another program
// holds it (`busy`) for up to kJournalLockWaitMs; what the last attempt returned.
long retryWhileBusy(const std::function<long()>& attempt, long busy);

class JournalFile {
public:
    struct Handle;
    // Makes the folder when missing; the file is created when missing.
    static Result<std::unique_ptr<JournalFile>> open(const std::string& folder, const std::string& path);
    explicit JournalFile(std::unique_ptr<Handle> handle, std::string path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // `sync` false: the text is written but reaches the disk with the next synced append (or when
    // the system writes it back): for a step whose loss costs nothing but a word (an outcome).
    Result<Done> append(const std::string& text, bool sync = true);

private:
    std::unique_ptr<Handle> handle_;
    std::string path_;
};

// The whole journal (a missing file reads as ""): FileUnreadable with the system's error number
// when it cannot be read. Unlike a settings or profile file, the journal has no size limit.
Result<std::string> readJournalText(const std::string& path);

// The running program's process number, for group names.
long currentProcessId();

}  // namespace liftdesk
