// Reading and saving on Linux (see safe_file.h).
#include "files/safe_file.h"
#include "files/safe_file_platform.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace liftdesk {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit for a path
// A file name is at most 255 bytes; the temporary name adds its prefix and suffix to this much of it.
constexpr std::size_t kNameBytesInTemporary = 200;
constexpr const char* kTemporaryMark = ".liftdesk-tmp-";

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPrefix(const std::string& name) {
    return "." + name.substr(0, kNameBytesInTemporary) + kTemporaryMark;
}

// Anything but a regular file, as a refusal to read it.
Result<Done> typeProblem(mode_t mode) {
    if (S_ISREG(mode)) return Done{};
    if (S_ISDIR(mode)) return notRegular(kNotRegularDirectory);
    if (S_ISFIFO(mode)) return notRegular(kNotRegularFifo);
    if (S_ISSOCK(mode)) return notRegular(kNotRegularSocket);
    return notRegular(kNotRegularDevice);
}

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else return false;
    }
    return true;
}

// The file a save replaces: symbolic links followed to their final target, which need not exist.
bool followLinks(std::string path, std::string& target, int& error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return error = errno, false;
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return error = errno, false;
        link.resize(static_cast<std::size_t>(n));
        path = !link.empty() && link[0] == '/' ? link : directoryOf(path) + "/" + link;
    }
    error = ELOOP;
    return false;
}

// Temporary files of `name` whose process is gone: killed mid-save, as no error path leaves one.
// Those of live processes may be saves under way and stay.
void removeLeftovers(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = temporaryPrefix(name);
    while (const dirent* entry = ::readdir(d)) {
        const std::string entryName = entry->d_name;
        if (entryName.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entryName.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(rest.c_str(), nullptr, 10));
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            (void)::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::closedir(d);
}

Result<Done> writeFailed() { return fileFailure(ErrorCode::FileWriteFailed, errno); }

Result<Done> replaceAtomically(const std::string& target, std::string_view data) {
    static std::atomic<unsigned> counter{0};
    const std::string dir = directoryOf(target);
    const std::string prefix = dir + "/" + temporaryPrefix(nameOf(target));
    removeLeftovers(dir, nameOf(target));

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // 0666 lets the umask decide, as for any file the program creates.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return writeFailed();
    }
    if (fd < 0) return writeFailed();

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // The owner first (best effort, root only), as a change of owner clears set-id bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)!::fchown(fd, old.st_uid, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }

    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = errno;
    const bool renamed = written && closed && ::rename(temp.c_str(), target.c_str()) == 0;
    if (written && closed && !renamed) error = errno;
    if (!renamed) {
        ::unlink(temp.c_str());
        return fileFailure(ErrorCode::FileWriteFailed, error);
    }
    // The rename itself reaches the disk with the directory; failing that is no reason to report
    // a failed write, as the new file is already in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return Done{};
}

// A device, FIFO or socket gets the bytes in place. False when the path turned out to be a regular
// file after all (it changed since it was looked at): that one is replaced instead.
bool writeThrough(const std::string& path, std::string_view data, Result<Done>& status) {
    // Non-blocking, so that a FIFO nobody reads or a terminal waiting for its carrier fails at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
        status = error == ENXIO && fifo ? notRegular(kNotRegularFifo, ENXIO)
                                        : fileFailure(ErrorCode::FileWriteFailed, error);
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const bool written = writeAll(fd, data);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    status = !written ? fileFailure(ErrorCode::FileWriteFailed, error) : closed ? Result<Done>(Done{}) : writeFailed();
    return true;
}

}  // namespace

Result<Done> readFileOnPlatform(const std::string& path, std::string& out) {
    out.clear();
    // The type is checked before opening: opening a FIFO or a terminal may wait, or act on a device.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fileFailure(errno == ENOENT || errno == ENOTDIR ? ErrorCode::FileMissing : ErrorCode::FileUnreadable, errno);
    if (Result<Done> type = typeProblem(st.st_mode); !type.ok()) return type;
    if (st.st_size > static_cast<off_t>(kMaxTextFileBytes)) return fileFailure(ErrorCode::FileTooLarge);

    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fileFailure(errno == ENOENT ? ErrorCode::FileMissing : ErrorCode::FileUnreadable, errno);
    Result<Done> status = Done{};
    // Looked at again through the descriptor, in case something else took the path's place.
    if (::fstat(fd, &st) != 0) status = fileFailure(ErrorCode::FileUnreadable, errno);
    else status = typeProblem(st.st_mode);
    char buffer[8192];
    while (status.ok()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) status = fileFailure(ErrorCode::FileUnreadable, errno);
            continue;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        // A file that grows past the limit while being read is as unreadable as a big one.
        if (out.size() > kMaxTextFileBytes) status = fileFailure(ErrorCode::FileTooLarge);
    }
    ::close(fd);
    return status;
}

Result<Done> saveFileOnPlatform(const std::string& path, std::string_view data) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return notRegular(kNotRegularDirectory);
        if (!S_ISREG(st.st_mode)) {
            Result<Done> status = Done{};
            if (writeThrough(path, data, status)) return status;
        } else if (st.st_nlink > 1) {
            Error status = fileFailure(ErrorCode::FileHardLinked);
            status.links = static_cast<unsigned long>(st.st_nlink);
            return status;
        }
    } else if (errno != ENOENT) {
        return writeFailed();
    }
    std::string target;
    int error = 0;
    if (!followLinks(path, target, error)) return fileFailure(ErrorCode::FileWriteFailed, error);
    return replaceAtomically(target, data);
}

}  // namespace liftdesk
