#pragma once
// The test's end of a byte line to the code under test (a pseudo-terminal side): whole writes, and
// reads of exactly N bytes that give up only after the patience limit.

#include <chrono>
#include <cstddef>

#include "tests/support/eventually.h"
#include "tests/support/hex.h"

namespace liftdesk::test {

class ByteLine {
public:
    explicit ByteLine(int fd = -1) : fd_(fd) {}
    ~ByteLine() { close(); }
    ByteLine(const ByteLine&) = delete;
    ByteLine& operator=(const ByteLine&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

    bool send(const Bytes& bytes) const;
    // Exactly `count` bytes, or fewer when they do not come within `limit`.
    Bytes receive(std::size_t count, std::chrono::milliseconds limit = kPatience) const;
    // Whatever is readable within `wait`, in one read; empty when nothing came.
    Bytes readSome(std::chrono::milliseconds wait) const;

protected:
    void adopt(int fd) {
        close();
        fd_ = fd;
    }

private:
    int fd_;
};

}  // namespace liftdesk::test
