/*
 * Starts a child with fork and execve, waits for it and returns its exit status and output. The
 * output goes to files, not pipes, so a child that prints a lot cannot block while the parent sits
 * in waitpid. Since execve does not search PATH, a caller with a bare program name looks it up
 * with findProgram first.
 */
#include "tests/install/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/i18n/temp_dir.h"

extern char** environ;

namespace liftdesk::test {

namespace {
// Changed names are dropped from the inherited entries before the new values are added, so with
// HOME=/a inherited and HOME changed to /b the child gets only HOME=/b.
std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::string name(*entry, equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry));
        if (changes.count(name) == 0) result.emplace_back(*entry);
    }
    for (const auto& [name, value] : changes)
        if (value) result.push_back(name + "=" + *value);
    return result;
}
}  // namespace

std::string ProgramResult::describe() const {
    return "exit status " + std::to_string(status) + "\n--- stdout\n" + out + "--- stderr\n" + err;
}

ProgramResult runProgram(const ProgramStart& start) {
    ProgramResult result;
    TempDir outputs;
    // An early return leaves status at -1, which no finished child can produce.
    if (outputs.path().empty() || start.argv.empty()) return result;
    const std::string outPath = outputs.file("stdout");
    const std::string errPath = outputs.file("stderr");

    // Everything the child needs is built before the fork: it only redirects, changes folder and
    // executes.
    std::vector<std::string> argv = start.argv;
    std::vector<std::string> env = environmentWith(start.environment);
    std::vector<char*> args, envp;
    // These pointers reach into argv and env, so neither vector may change from here until execve.
    for (std::string& arg : argv) args.push_back(arg.data());
    for (std::string& entry : env) envp.push_back(entry.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(outPath.c_str(), "w", stdout) ||
            !std::freopen(errPath.c_str(), "w", stderr))
            ::_exit(126);
        // Comes after the redirection and before execve, so a relative argv[0] is resolved in the
        // new folder.
        if (!start.workingDir.empty() && ::chdir(start.workingDir.c_str()) != 0) ::_exit(126);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return result;
    // A child killed by signal 9 gives 137, the shell's convention.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readAll(outPath);
    result.err = readAll(errPath);
    return result;
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // The <= admits an empty last entry: in "/bin:" begin reaches 5, the size, and the current
    // folder is tried.
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(begin, end - begin);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        begin = end + 1;
    }
    return "";
}

}  // namespace liftdesk::test
