/*
 * Appends to the journal and reads it whole through Win32 calls. An append locks one agreed byte,
 * checks how the file ends, closes a torn line with a newline, writes at the end and flushes;
 * AppendLock unlocks as it leaves scope. The helpers return Win32 error codes, with 0 for success,
 * and the JournalFile methods turn them into a journalError. Reading takes no lock.
 */
#include "client/journal_file.h"

#include <windows.h>


#include "base/windows_text.h"
#include "client/write_journal.h"
#include "files/file_system.h"

namespace liftdesk {

struct JournalFile::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    }
};

namespace {
// Holds the lock on the journal for one append. Windows locks keep others from reading what they
// cover: the byte locked lies far past the end, so readers of the journal are never held up.
OVERLAPPED lockedByte() {
    OVERLAPPED at{};
    // The high half of the 64-bit offset, which puts the byte at 0x7FFFFFFF00000000. Windows
    // allows locks past the end of a file. Programs exclude each other only if they all lock this
    // same byte.
    at.OffsetHigh = 0x7FFFFFFF;
    return at;
}

class AppendLock {
public:
    explicit AppendLock(HANDLE file) : file_(file) {}
    ~AppendLock() {
        if (held_) {
            // Unlocking must name exactly the range that was locked.
            OVERLAPPED at = lockedByte();
            ::UnlockFileEx(file_, 0, 1, 0, &at);
        }
    }
    // 0 once held, else the Win32 error (ERROR_LOCK_VIOLATION when another program held it throughout).
    DWORD take() {
        const long result = retryWhileBusy(
            [this]() -> long {
                OVERLAPPED at = lockedByte();
                // LOCKFILE_FAIL_IMMEDIATELY makes a held lock return ERROR_LOCK_VIOLATION at once,
                // so that retryWhileBusy can limit the wait.
                if (::LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
                return static_cast<long>(::GetLastError());
            },
            ERROR_LOCK_VIOLATION);
        held_ = result == 0;
        return static_cast<DWORD>(result);
    }

private:
    HANDLE file_;
    bool held_ = false;
};

// The handle is not in append mode, so the pointer is moved to the end first. That end holds only
// while the caller has the lock; without it another program could write to the same place.
DWORD writeAtEnd(HANDLE file, const char* data, std::size_t size) {
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(file, zero, nullptr, FILE_END)) return ::GetLastError();
    while (size > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so a large text goes out in pieces of at most 1 GiB: 3
        // GiB take at least three calls.
        const DWORD chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (!::WriteFile(file, data, chunk, &written, nullptr)) return ::GetLastError();
        // A success that wrote nothing would otherwise repeat forever.
        if (written == 0) return ERROR_WRITE_FAULT;
        data += written;
        size -= written;
    }
    return 0;
}

// Moves the file pointer, which does no harm because writeAtEnd seeks again. An empty file, or one
// whose size or last byte cannot be read, counts as ending well, so no newline is added.
bool endsWithNewline(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart == 0) return true;
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - 1;
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return true;
    char last = '\n';
    DWORD read = 0;
    return !::ReadFile(file, &last, 1, &read, nullptr) || read != 1 || last == '\n';
}
}  // namespace

Result<std::unique_ptr<JournalFile>> JournalFile::open(const std::string& folder, const std::string& path) {
    if (!makeUserDirectories(folder)) return journalError(folder, static_cast<int>(::GetLastError()));
    auto handle = std::make_unique<Handle>();
    // Read access is needed for the check of the last byte. Sharing reads and writes lets other
    // programs open the journal meanwhile; delete is not shared, so the file cannot be removed or
    // renamed while this handle is open.
    handle->file = ::CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle->file == INVALID_HANDLE_VALUE) return journalError(path, static_cast<int>(::GetLastError()));
    return std::make_unique<JournalFile>(std::move(handle), path);
}

JournalFile::JournalFile(std::unique_ptr<Handle> handle, std::string path) : handle_(std::move(handle)), path_(std::move(path)) {}

JournalFile::~JournalFile() = default;

Result<Done> JournalFile::append(const std::string& text, bool sync) {
    // Held from the check of the last byte to the flush, so no other program's append can fall
    // between them; each return releases it.
    AppendLock lock(handle_->file);
    if (const DWORD e = lock.take())
        return journalError(path_, static_cast<int>(e), e == ERROR_LOCK_VIOLATION ? kJournalLocked : "");
    if (!endsWithNewline(handle_->file))
        if (const DWORD e = writeAtEnd(handle_->file, "\n", 1)) return journalError(path_, static_cast<int>(e));
    if (const DWORD e = writeAtEnd(handle_->file, text.data(), text.size())) return journalError(path_, static_cast<int>(e));
    if (sync && !::FlushFileBuffers(handle_->file)) return journalError(path_, static_cast<int>(::GetLastError()));
    return Done{};
}

Result<std::string> readJournalText(const std::string& path) {
    // Write sharing is required, as an appender may have the file open for writing. OPEN_EXISTING
    // keeps a read from creating the journal.
    const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        // A missing folder counts like a missing file: nothing has been recorded yet.
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::string();
        return journalError(path, static_cast<int>(e), "", ErrorCode::FileUnreadable);
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
            // Saved first, as CloseHandle may change the last error.
            const DWORD e = ::GetLastError();
            ::CloseHandle(file);
            return journalError(path, static_cast<int>(e), "", ErrorCode::FileUnreadable);
        }
        // A successful read of 0 bytes is the end of the file.
        if (read == 0) break;
        text.append(buffer, read);
    }
    ::CloseHandle(file);
    return text;
}

long currentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

}  // namespace liftdesk
