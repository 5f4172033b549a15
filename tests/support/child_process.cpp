/*
 * Starts programs with fork and execve, collects their exit status and reads their output back
 * from files. start() prepares everything and forks; wait() and ended() reap the child and store
 * its status, after which the process number is no longer used for signals or waits. runProgram()
 * wraps this sequence for programs that simply run to their end.
 */
#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace liftdesk::test {

namespace {
// Entries named in the changes are dropped first and those with a value appended afterwards, so a
// replaced variable does not appear twice.
std::vector<std::string> environmentWith(const Environment& changes) {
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

// A child ended by SIGKILL, signal 9, gives 137, as in a shell.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }
}  // namespace

ChildProcess::~ChildProcess() {
    // Once reaped, the number may belong to another process, so it must not be killed.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::start(const ProgramStart& program, const std::string& outPath, const std::string& errPath) {
    // An object runs one program: the number stays set after the child has ended.
    if (pid_ > 0 || program.argv.empty()) return false;
    outPath_ = outPath.empty() ? outputs_.file("stdout") : outPath;
    errPath_ = errPath.empty() ? outputs_.file("stderr") : errPath;

    // Everything the child needs is built before the fork: it only redirects, changes folder and
    // executes.
    std::vector<std::string> argv = program.argv;
    std::vector<std::string> env = environmentWith(program.environment);
    // These pointers lead into the strings of argv and env, which must stay unchanged until
    // execve.
    std::vector<char*> args, envp;
    for (std::string& arg : argv) args.push_back(arg.data());
    for (std::string& entry : env) envp.push_back(entry.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);

    // Text still buffered here would be copied by the fork and written twice.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        // The output files are opened before the folder changes, so relative paths refer to the
        // parent's folder. Status 126 means that this setup failed, 127 that execve did.
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(outPath_.c_str(), "w", stdout) ||
            !std::freopen(errPath_.c_str(), "w", stderr))
            ::_exit(126);
        if (!program.workingDir.empty() && ::chdir(program.workingDir.c_str()) != 0) ::_exit(126);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid_ > 0;
}

void ChildProcess::signal(int number) {
    if (pid_ > 0 && !status_) ::kill(pid_, number);
}

int ChildProcess::wait() {
    if (status_) return *status_;
    int raw = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &raw, 0) != pid_) return -1;
    status_ = statusOf(raw);
    return *status_;
}

int ChildProcess::stop(int number) {
    if (number) signal(number);
    return wait();
}

// waitpid hands out a status only once, so it is kept here for wait().
bool ChildProcess::ended() {
    if (status_ || pid_ <= 0) return true;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
    status_ = statusOf(raw);
    return true;
}

// Text without a line end does not count as a line, even when the program has ended.
std::string ChildProcess::firstLine(std::chrono::milliseconds limit) {
    eventually([&] { return ended() || out().find('\n') != std::string::npos; }, limit);
    const std::string text = out();
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? "" : text.substr(0, end);
}

bool waitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit) {
    return eventually([&] { return readFile(path).find(text) != std::string::npos; }, limit);
}

std::string ProgramResult::describe() const {
    return "exit status " + std::to_string(status) + "\n--- stdout\n" + out + "--- stderr\n" + err;
}

ProgramResult runProgram(const ProgramStart& start) {
    ProgramResult result;
    ChildProcess child;
    if (!child.start(start)) return result;
    result.status = child.wait();
    result.out = child.out();
    result.err = child.err();
    return result;
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // The "<=" admits an empty last entry: "/bin:" also searches the current folder.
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
