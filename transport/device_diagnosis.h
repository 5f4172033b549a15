#pragma once
// Where a port name leads and, when Open fails, who or what stands in the way. Looked up only to
// tell the user why; nothing here opens the device.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace liftdesk {

// The name as the user typed it; a bare name without a slash ("ttyUSB0", as port lists show it)
// is taken from /dev/.
std::string devicePath(const std::string& name);

// The group a user may join to use the device ("dialout"): the device file's group, when that
// group may read and write it and is not root's. Empty otherwise, or when it cannot be told: then
// joining a group would not help.
std::string deviceGroup(const std::string& path);

// A udev rule that lets the group "dialout" read and write the device (named by its kernel name,
// symbolic links such as /dev/serial/by-id/... followed), for an administrator to install.
std::string udevRuleFor(const std::string& path);

// Where such a rule is installed.
constexpr const char* kUdevRulesFile = "/etc/udev/rules.d/99-liftdesk.rules";

// "minicom (pid 1234)" for the process holding the device's advisory lock (/proc/locks) or, when
// no lock is listed, the first process that /proc shows holding the device open; empty when none
// is visible (another user's processes are hidden from an unprivileged user).
std::string deviceHolder(const std::string& path);

// How another program has a device, as the detail of an InUse error: it holds the device's lock
// (flock, TIOCEXCL), a UUCP lock file in a lock folder names it ("LCK..ttyUSB0", as minicom and cu
// write them), or it merely has the device open, where its reads would take the unit's answers.
inline constexpr const char* kHeldLocked = "locked";
inline constexpr const char* kHeldByLockFile = "lock file";
inline constexpr const char* kHeldOpen = "open";

// Which process has which character device open, as /proc shows it at one moment: one walk over
// every process's descriptors (the folder of each, one stat per descriptor, nothing else read),
// taken at the first question and kept. A search over many ports shares one census, so that the
// walk's cost does not grow with the ports; a single Open takes its own, fresh one, and only once
// the cheap checks (the lock, the exclusive flag, the lock files) have found nobody.
class HolderCensus {
public:
    explicit HolderCensus(std::string procDir = "/proc") : procDir_(std::move(procDir)) {}

    // "cat (pid 1234)" for a process other than this one that has `device` open; the program
    // holding the controlling side of pseudo-terminal `ptyIndex` (-1: none) is not counted. ""
    // when none is seen.
    std::string openHolder(dev_t device, long ptyIndex);

    // How many walks over /proc every census of this process has made (tests: one per search).
    static std::uint64_t walks();

private:
    void take();
    bool controlsPty(const std::string& pid, long ptyIndex) const;

    std::string procDir_;
    std::once_flag taken_;
    std::map<dev_t, std::vector<std::string>> holders_;     // device: pids, in /proc's order
    std::map<std::string, std::vector<std::string>> ptmx_;  // pid: its descriptors on /dev/ptmx
};

// Where other programs are looked for; tests point these elsewhere. `census`, when set, is shared
// (a search); unset, each look takes a census of its own.
struct HolderSearch {
    std::string procDir = "/proc";
    std::vector<std::string> lockDirs = {"/run/lock", "/var/lock"};
    std::shared_ptr<HolderCensus> census{};
};

struct DeviceHold {
    std::string holder;  // "minicom (pid 1234)"; empty when no other program is seen
    std::string how;     // kHeldLocked, kHeldByLockFile or kHeldOpen
};

// Another program that has the device: the holder of a lock on it (/proc/locks), then a live
// process named by a UUCP lock file, then, as far as permissions let /proc show it, a process that
// has the device open (the census; taken only when the checks before it found nobody). This
// process is never counted, nor the program at the other end of a pseudo-terminal (it holds the
// controlling side, as the simulated unit does). Another user's processes cannot be seen without
// privileges: those are missed.
DeviceHold otherHolder(const std::string& path, const HolderSearch& where = {});
// The same in two halves, as Open runs them: the cheap checks (locks and lock files), then the
// census.
DeviceHold lockedHolder(const std::string& path, const HolderSearch& where = {});
DeviceHold openHolder(const std::string& path, const HolderSearch& where = {});

// The system's console rather than a port: /dev/tty, /dev/console, /dev/tty0, and whatever device
// the kernel console is on (sysfs's list of active consoles, "console=ttyS0"). Compared by device
// number, so that any alias counts.
bool isSystemConsole(dev_t device, const std::string& sysDir = "/sys");
// A virtual terminal of the screen and keyboard (/dev/tty1 to /dev/tty63): a terminal, no port.
bool isVirtualTerminal(dev_t device);
// /dev/ptmx under any name: opening it makes a new pseudo-terminal; it is never a port.
bool isPtyMultiplexer(dev_t device);

// The pid a UUCP lock file names (ten ASCII digits, or a binary int as older programs wrote it).
long lockFilePid(const std::string& content);

// The pid holding a granted lock on the file (filesystem device, inode) in /proc/locks text; 0
// when none is listed.
long lockHolderPid(const std::string& locksText, dev_t fileSystem, ino_t inode);

// Whether the path is /dev/tty or the same device as this process's controlling terminal.
bool isControllingTerminal(const std::string& path);

}  // namespace liftdesk
