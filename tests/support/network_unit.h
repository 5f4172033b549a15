#pragma once
// One simulated unit serving on 127.0.0.1 at a port the system picks, as a unit behind a network
// converter; extra options add faults. Its program's path is LIFTDESK_SIM_PATH, which the test
// target defines.

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {

class NetworkUnit {
public:
    NetworkUnit(const std::string& dir, const std::string& tag, std::vector<std::string> options = {})
        : out_(dir + "/" + tag + ".out"), log_(dir + "/" + tag + ".log") {
        std::vector<std::string> argv = {LIFTDESK_SIM_PATH, "--listen", "127.0.0.1:0", "--verbose"};
        argv.insert(argv.end(), options.begin(), options.end());
        if (!process_.start(argv, out_, log_) || !waitForText(out_, "\n")) return;
        const std::string line = readFile(out_);
        if (line.rfind("ready tcp://127.0.0.1:", 0) == 0) name_ = line.substr(6, line.find('\n') - 6);
    }
    NetworkUnit(const ScratchDir& dir, const std::string& tag, std::vector<std::string> options = {})
        : NetworkUnit(dir.path(), tag, std::move(options)) {}
    ~NetworkUnit() { stop(SIGTERM); }
    NetworkUnit(const NetworkUnit&) = delete;
    NetworkUnit& operator=(const NetworkUnit&) = delete;

    const std::string& name() const { return name_; }  // "tcp://127.0.0.1:PORT"; "" when it did not start
    std::string log() const { return readFile(log_); }
    void stop(int signal) {
        process_.signal(signal);
        process_.wait();
    }

private:
    std::string out_, log_, name_;
    ChildProcess process_;
};

}  // namespace liftdesk::test
