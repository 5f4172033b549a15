#pragma once
// liftctl's standard output as a stream whose every write is checked: the first failure (a full
// disk, a closed descriptor, a pipe gone) is kept with the system's error number, the stream goes
// bad, and nothing further is written. finish() flushes and closes the descriptor and reports a
// failure of either too, so a backup written through "> file" never ends in silence on a full disk.

#include <streambuf>

namespace liftdesk {

class OutputFile : public std::streambuf {
public:
    explicit OutputFile(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Counts as failed from the start with this error number (standard output was closed).
    void fail(int error) { error_ = error; }
    // The error number of the first failure, 0 while everything went out.
    int error() const { return error_; }
    // Writes what is buffered and closes the descriptor; the first failure's error number, or 0.
    int finish();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flushBuffer();

    int fd_;
    int error_ = 0;
    bool closed_ = false;
    char buffer_[8192];
};

// Gives each of the standard descriptors 0, 1 and 2 that is closed /dev/null (NUL on Windows), so
// that no device or file the program opens later takes its place; true when 1 was closed.
bool reserveStandardDescriptors();

}  // namespace liftdesk
