/*
 * Buffers standard output and writes it to a descriptor, keeping the first error. A full buffer
 * reaches flushBuffer through overflow, an explicit flush through sync, and the end through finish
 * or the destructor. reserveStandardDescriptors is separate and has to run before anything else is
 * opened.
 */
#include "cli/output_file.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace liftdesk {

namespace {
#ifdef _WIN32
long writeSome(int fd, const char* data, std::size_t n) { return ::_write(fd, data, static_cast<unsigned>(n)); }
int closeFd(int fd) { return ::_close(fd); }
bool isOpen(int fd) { return ::_get_osfhandle(fd) != -1; }
int openNull() { return ::_open("NUL", _O_RDWR); }
int duplicateTo(int from, int to) { return ::_dup2(from, to); }
#else
long writeSome(int fd, const char* data, std::size_t n) { return static_cast<long>(::write(fd, data, n)); }
int closeFd(int fd) { return ::close(fd); }
// Only EBADF proves the descriptor closed; any other failure counts as open.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }
int openNull() { return ::open("/dev/null", O_RDWR | O_CLOEXEC); }
int duplicateTo(int from, int to) { return ::dup2(from, to); }
#endif
}  // namespace

OutputFile::~OutputFile() {
    if (!closed_) flushBuffer();
}

// Once error_ is set, the loop is skipped and the buffered bytes are dropped.
bool OutputFile::flushBuffer() {
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
        const long n = writeSome(fd_, data, left);
        // A signal arrived before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno and would repeat forever, so it becomes EIO.
            error_ = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (!flushBuffer()) return traits_type::eof();
    // Called with eof, overflow is only a request to flush; not_eof reports success without
    // storing a character.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int OutputFile::sync() { return flushBuffer() ? 0 : -1; }

int OutputFile::finish() {
    // A second call must not close the number again: another file may own it by then.
    if (closed_) return error_;
    flushBuffer();
    closed_ = true;
    // A close can report what the writes did not (a network file system's full disk).
    if (closeFd(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
    return error_;
}

bool reserveStandardDescriptors() {
    bool outputClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (isOpen(fd)) continue;
        outputClosed = outputClosed || fd == 1;
        const int null = openNull();
        if (null < 0) continue;
        // Open normally returns the lowest free number, which is fd itself unless a lower one
        // could not be filled.
        if (null != fd) {
            duplicateTo(null, fd);
            closeFd(null);
        }
    }
    return outputClosed;
}

}  // namespace liftdesk
