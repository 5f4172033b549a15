#pragma once
// liftdesk-sim on a pseudo-terminal for the liftctl program tests: started with the test's options,
// its log kept in the scratch folder, stopped at the end of the test.

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {

// One simulated unit, serving from start to the end of the test.
class Unit {
public:
    Unit(const test::ScratchDir& dir, const std::string& name, std::vector<std::string> options = {})
        : link_(dir.file(name)), out_(dir.file(name + ".out")), log_(dir.file(name + ".log")) {
        std::vector<std::string> argv = {LIFTDESK_SIM_PATH, "--link", link_, "--verbose"};
        argv.insert(argv.end(), options.begin(), options.end());
        ready_ = process_.start(argv, out_, log_) && test::waitForText(out_, "ready " + link_ + "\n");
    }
    ~Unit() {
        process_.signal(SIGTERM);
        process_.wait();
    }

    bool ready() const { return ready_; }
    const std::string& link() const { return link_; }
    std::string log() const { return readFile(log_); }
    const std::string& logPath() const { return log_; }
    // Requests the unit has read so far.
    int requests() const { return requestsLogged(log(), std::string::npos); }
    // Every request sent to the unit before this call, once it has read them all (-1 when it did
    // not): a mark sent after them is read after them, so the requests logged before the mark are
    // all there were, however long the unit took to read them.
    int requestsSentSoFar() const {
        constexpr const char* kMark = "82 01 03 BF FF F1 23 DA";  // set floor 3 to 123
        test::PtyClient marker(link_);
        if (!marker.ok() || !marker.send(std::string(kMark))) return -1;
        const std::string logged = std::string("<- ") + kMark;
        if (!test::waitForText(log_, logged)) return -1;
        const std::string text = log();
        return requestsLogged(text, text.find(logged));
    }

private:
    // The requests in the unit's log `text` before `end`.
    static int requestsLogged(const std::string& text, std::size_t end) {
        int n = 0;
        for (std::size_t at = text.find("<- "); at < end; at = text.find("<- ", at + 3)) ++n;
        return n;
    }

    std::string link_, out_, log_;
    ChildProcess process_;
    bool ready_ = false;
};

}  // namespace liftdesk::test
