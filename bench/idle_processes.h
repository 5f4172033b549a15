#pragma once
// Idle processes on the machine, as a busy desktop or build server has them: each a child that
// only waits (pause) until the holder ends it. Benchmarks that look at /proc (a port's open looks
// for other programs holding the device) are measured with and without them, in the same run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <vector>

namespace liftdesk {

class IdleProcesses {
public:
    explicit IdleProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (;;) ::pause();  // async-signal-safe only: the parent may have threads
            }
            if (pid < 0) break;
            pids_.push_back(pid);
        }
    }
    ~IdleProcesses() {
        for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    }
    IdleProcesses(const IdleProcesses&) = delete;
    IdleProcesses& operator=(const IdleProcesses&) = delete;

    int started() const { return static_cast<int>(pids_.size()); }

private:
    std::vector<pid_t> pids_;
};

// How many processes /proc shows now.
inline int processesShown() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(dir)) count += std::isdigit(static_cast<unsigned char>(entry->d_name[0])) ? 1 : 0;
        ::closedir(dir);
    }
    return count;
}

}  // namespace liftdesk
