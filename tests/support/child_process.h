#pragma once
// Programs run as child processes, as a desktop or a technician's script starts them: standard
// input from /dev/null, standard output and error into files (given ones, or the child's own), in
// a chosen folder, with some environment variables replaced or removed.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {

// Changes to this process's environment: a value replaces, nullopt removes.
using Environment = std::map<std::string, std::optional<std::string>>;

struct ProgramStart {
    ProgramStart(std::vector<std::string> args, std::string dir = {}, Environment env = {})
        : argv(std::move(args)), workingDir(std::move(dir)), environment(std::move(env)) {}

    std::vector<std::string> argv;  // argv[0] is a path
    std::string workingDir;         // "": this process's
    Environment environment;
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts the program at once, its outputs in the child's own files.
    explicit ChildProcess(const ProgramStart& program) { start(program); }
    explicit ChildProcess(std::vector<std::string> argv) { start(ProgramStart(std::move(argv))); }
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Paths left empty: the child's own files, read through out() and err().
    bool start(const ProgramStart& program, const std::string& outPath = {}, const std::string& errPath = {});
    bool start(std::vector<std::string> argv, const std::string& outPath = {}, const std::string& errPath = {}) {
        return start(ProgramStart(std::move(argv)), outPath, errPath);
    }
    void signal(int number);
    pid_t pid() const { return pid_; }  // -1 when nothing runs
    // The exit status, 128 + the signal that ended it, or -1 when nothing ran.
    int wait();
    // Whether the child ends within `limit` (a guard against a hang, never a measurement); wait()
    // then gives its status at once.
    bool endsWithin(std::chrono::milliseconds limit = kPatience) { return eventually([this] { return ended(); }, limit); }
    // Sends the signal (none: just waits) and returns wait()'s status.
    int stop(int signal = 0);

    std::string out() const { return readFile(outPath_); }  // written so far
    std::string err() const { return readFile(errPath_); }
    // The first line of standard output, "" when the program ends or the limit passes first.
    std::string firstLine(std::chrono::milliseconds limit = kPatience);

private:
    bool ended();  // reaps the child when it has ended, without waiting

    ScratchDir outputs_;
    std::string outPath_, errPath_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// How often `word` stands in `text` (not overlapping).
inline int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); !word.empty() && at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// Waits until the file holds `text`; false when the limit passes first.
bool waitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit = kPatience);

struct ProgramResult {
    int status = -1;  // exit status, 128 + signal, or -1 when it could not be started
    std::string out;
    std::string err;
    std::string describe() const;  // status and both outputs, for failure messages
};

// Runs the program to its end.
ProgramResult runProgram(const ProgramStart& start);

// The program's path found through $PATH; "" when it is not installed.
std::string findProgram(const std::string& name);

}  // namespace liftdesk::test
