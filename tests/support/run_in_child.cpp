/*
 * Forks, runs the body in the child and turns its wait status into a ChildOutcome.
 * runUnprivileged() goes through runInChild() with a body that gives up root if it has it, probes
 * the directory and only then runs the check.
 */
#include "tests/support/run_in_child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace liftdesk::test {

ChildOutcome runInChild(const std::function<int()>& body) {
    // fork() copies unwritten stdio buffers, so they are emptied first, or the same text could
    // come out twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return ChildOutcome::Crashed;
    // _exit() skips the exit handlers and static destructors that the child inherited from the
    // test runner.
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return ChildOutcome::Crashed;
    switch (WEXITSTATUS(status)) {
        case 0: return ChildOutcome::Passed;
        case 77: return ChildOutcome::CannotDropPrivileges;
        case 78: return ChildOutcome::PermissionsNotEnforced;
        default: return ChildOutcome::Failed;
    }
}

ChildOutcome runUnprivileged(const std::string& mustBeReadOnly, const std::function<bool()>& check) {
    return runInChild([&]() -> int {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The user goes last: once root is given up, the groups can no longer be changed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 77;
        }
        if (::access(mustBeReadOnly.c_str(), W_OK) == 0) return 78;
        return check() ? 0 : 1;
    });
}

const char* describe(ChildOutcome outcome) {
    switch (outcome) {
        case ChildOutcome::Passed: return "passed";
        case ChildOutcome::Failed: return "check failed";
        case ChildOutcome::Crashed: return "child did not exit normally";
        case ChildOutcome::CannotDropPrivileges: return "cannot switch to user nobody";
        case ChildOutcome::PermissionsNotEnforced: return "the file system ignores permissions here";
    }
    return "?";
}

}  // namespace liftdesk::test
