/*
 * Carries bytes between a test's script and the code under test. A write is recorded in the
 * script, looked up among the scripted answers, and its reply put in the line's input queue; a
 * byte in a non-blocking pipe then makes the wait handle readable, and read() empties the queue.
 * The script and each line have a mutex of their own. The script acts on the line made last,
 * through a pointer that the line's constructor sets and its destructor clears.
 */
#include "tests/session/fake_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/eventually.h"

namespace liftdesk::test {

LineFactory FakeLineScript::factory() {
    return [this](const std::string&) { return std::make_unique<FakeLine>(*this); };
}

void FakeLineScript::answer(const Bytes& request, const Bytes& reply) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A second answer for the same request replaces the first.
    answers_[request] = reply;
}

void FakeLineScript::refuseOpens(std::optional<Error> error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    openError_ = std::move(error);
}

void FakeLineScript::refuseWrites(std::optional<ErrorCode> code) {
    const std::lock_guard<std::mutex> lock(mutex_);
    writeError_ = code;
}

bool FakeLineScript::arrive(const Bytes& bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!current_ || !current_->isOpen()) return false;
    // The script's lock is still held here: the line's destructor needs it to clear current_, so
    // the line cannot be destroyed during the call.
    current_->queue(bytes);
    return true;
}

bool FakeLineScript::goAway() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!current_ || !current_->isOpen()) return false;
    current_->goAway();
    return true;
}

Bytes FakeLineScript::waitWritten(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Running out of time is no error: the caller gets what has come so far and has to compare it.
    changed_.wait_for(lock, kPatience, [&] { return written_.size() >= count; });
    return written_;
}

Bytes FakeLineScript::written() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

std::vector<std::thread::id> FakeLineScript::writers() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return writers_;
}

int FakeLineScript::opens() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opens_;
}

int FakeLineScript::closes() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return closes_;
}

std::string FakeLineScript::openedName() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return name_;
}

long FakeLineScript::openedSpeed() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return speed_;
}

bool FakeLineScript::lineOpen() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return current_ && current_->isOpen();
}

FakeLine::FakeLine(FakeLineScript& script) : script_(script) {
    const std::lock_guard<std::mutex> lock(script_.mutex_);
    script_.current_ = this;
}

FakeLine::~FakeLine() {
    // close() takes the script's mutex itself, so it must run before the lock below or it would
    // deadlock.
    close();
    const std::lock_guard<std::mutex> lock(script_.mutex_);
    // If a newer line was made meanwhile, current_ already points to that one and has to stay.
    if (script_.current_ == this) script_.current_ = nullptr;
}

Result<Done> FakeLine::open(const std::string& name, long speed) {
    const std::lock_guard<std::mutex> scriptLock(script_.mutex_);
    if (script_.openError_) return *script_.openError_;
    int fds[2];
    // Without O_NONBLOCK the draining loop in read() would hang on an empty pipe, and wake() on a
    // full one.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return Error::line(ErrorCode::Other, name).withSystemError(errno);
    const std::lock_guard<std::mutex> lock(mutex_);
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    open_ = true;
    gone_ = false;
    input_.clear();
    name_ = name;
    speed_ = speed;
    ++script_.opens_;
    script_.name_ = name;
    script_.speed_ = speed;
    return Done{};
}

void FakeLine::close() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A repeated close returns here, so the destructor's close after an explicit one is not
        // counted twice.
        if (!open_) return;
        if (wakeRead_ >= 0) ::close(wakeRead_);
        if (wakeWrite_ >= 0) ::close(wakeWrite_);
        wakeRead_ = wakeWrite_ = -1;
        open_ = false;
        input_.clear();
    }
    // The script's lock is taken before a line's, never after.
    const std::lock_guard<std::mutex> lock(script_.mutex_);
    ++script_.closes_;
}

bool FakeLine::isOpen() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

Result<Done> FakeLine::write(const std::uint8_t* data, std::size_t count) {
    const Bytes bytes(data, data + count);
    Bytes reply;
    {
        const std::lock_guard<std::mutex> scriptLock(script_.mutex_);
        script_.writers_.push_back(std::this_thread::get_id());
        // isOpen(), gone() and name() each lock the line's mutex, so it must not be held here.
        if (!isOpen() || gone()) return Error::line(ErrorCode::LineGone, name());
        if (script_.writeError_) return Error::line(*script_.writeError_, name());
        script_.written_.insert(script_.written_.end(), bytes.begin(), bytes.end());
        if (const auto found = script_.answers_.find(bytes); found != script_.answers_.end()) reply = found->second;
    }
    script_.changed_.notify_all();
    // An empty scripted reply acts like no answer at all.
    if (!reply.empty()) queue(reply);
    return Done{};
}

std::size_t FakeLine::read(std::uint8_t* buffer, std::size_t capacity) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return 0;
    std::uint8_t drain[64];
    // Ends at -1 when the pipe is empty, or at 0 once goAway() has closed its write end. New input
    // cannot slip in between, as queue() needs the same mutex.
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    std::size_t count = 0;
    while (count < capacity && !input_.empty()) {
        buffer[count++] = input_.front();
        input_.pop_front();
    }
    // The wake bytes are already drained, so a remainder needs a new one: with 10 bytes queued and
    // a capacity of 4, 6 stay behind and the reader would otherwise sleep on them.
    if (!input_.empty()) wake();
    return count;
}

int FakeLine::waitHandle() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return open_ ? wakeRead_ : -1;
}

bool FakeLine::gone() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return gone_;
}

std::string FakeLine::name() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return name_;
}

long FakeLine::speed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The speed reads 0 once closed, while the name stays, so a write refused afterwards can still
    // name its line.
    return open_ ? speed_ : 0;
}

void FakeLine::queue(const Bytes& bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || gone_) return;
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    wake();
}

void FakeLine::goAway() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The line stays open and its queued input readable until close(); only new input and writes
    // are refused.
    gone_ = true;
    // The last writer of the pipe goes: a wait on it ends with a hang-up, as on a device gone.
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    // Keeps close() from closing the descriptor a second time.
    wakeWrite_ = -1;
}

// The caller holds mutex_; locking it here would deadlock.
void FakeLine::wake() {
    const std::uint8_t one = 1;
    if (wakeWrite_ >= 0) {
        // A full pipe already wakes the reader: a short write loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &one, 1);
    }
}

}  // namespace liftdesk::test
