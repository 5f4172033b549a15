/*
 * Appends to the journal and reads it whole through POSIX calls. An append takes the lock, looks
 * at the last byte, ends a torn line if there is one, writes, syncs, and releases the lock when
 * AppendLock leaves scope. The helpers return errno values, which the JournalFile methods turn
 * into a journalError. Reading takes no lock.
 */
#include "client/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "client/write_journal.h"
#include "files/file_system.h"

namespace liftdesk {

struct JournalFile::Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {
// Holds the lock on the journal for one append.
class AppendLock {
public:
    explicit AppendLock(int fd) : fd_(fd) {}
    ~AppendLock() {
        if (held_) ::flock(fd_, LOCK_UN);
    }
    // 0 once held, else the error number (EWOULDBLOCK when another program held it throughout).
    int take() {
        const long result = retryWhileBusy(
            [this]() -> long {
                // LOCK_NB makes flock return at once, so the waiting and its time limit stay with
                // retryWhileBusy. A signal (EINTR) is not a busy lock and is retried right here.
                int e = 0;
                while (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
                    if ((e = errno) != EINTR) return e;
                return 0;
            },
            EWOULDBLOCK);
        held_ = result == 0;
        return static_cast<int>(result);
    }

private:
    int fd_;
    bool held_ = false;
};

// One write may take only part of the data: if 60 of 100 bytes go out, the loop continues with the
// other 40. A result of 0 sets no errno, so EIO stands in and the loop cannot spin.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Whether the file's last byte is a newline (an empty file counts as ending well).
bool endsWithNewline(int fd) {
    struct stat st {};
    // A file that cannot be examined or is not a regular one counts as ending well, so the append
    // goes ahead without an extra newline.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}
}  // namespace

Result<std::unique_ptr<JournalFile>> JournalFile::open(const std::string& folder, const std::string& path) {
    if (!makeUserDirectories(folder)) return journalError(folder, errno);
    auto handle = std::make_unique<Handle>();
    // Reading is needed for the check of the last byte, and O_APPEND puts each write at the
    // current end, also after another program's append. A new file is open to its owner only.
    handle->fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (handle->fd < 0) return journalError(path, errno);
    return std::make_unique<JournalFile>(std::move(handle), path);
}

JournalFile::JournalFile(std::unique_ptr<Handle> handle, std::string path) : handle_(std::move(handle)), path_(std::move(path)) {}

JournalFile::~JournalFile() = default;

Result<Done> JournalFile::append(const std::string& text, bool sync) {
    // Taken before the last byte is checked, or another program could append between the check and
    // the write. Each return below releases it.
    AppendLock lock(handle_->fd);
    if (const int e = lock.take()) return journalError(path_, e, e == EWOULDBLOCK ? kJournalLocked : "");
    if (!endsWithNewline(handle_->fd))
        if (const int e = writeAll(handle_->fd, "\n", 1)) return journalError(path_, e);
    if (const int e = writeAll(handle_->fd, text.data(), text.size())) return journalError(path_, e);
    // EINVAL means the file is of a kind that cannot be synced, which is not a failed append.
    if (sync && ::fdatasync(handle_->fd) != 0 && errno != EINVAL) return journalError(path_, errno);
    return Done{};
}

Result<std::string> readJournalText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? Result<std::string>(std::string()) : journalError(path, errno, "", ErrorCode::FileUnreadable);
    std::string text;
    struct stat st {};
    // The size only saves reallocations; the loop reads until end of file, whatever the size was.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, as close may change errno.
            const int e = errno;
            ::close(fd);
            return journalError(path, e, "", ErrorCode::FileUnreadable);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

long currentProcessId() { return static_cast<long>(::getpid()); }

}  // namespace liftdesk
