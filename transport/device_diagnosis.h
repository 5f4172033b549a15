#pragma once
// Where a port name leads and, when Open fails, who or what stands in the way. Looked up only to
// tell the user why; nothing here opens the device.

#include <sys/types.h>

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

// Where other programs are looked for; tests point these elsewhere.
struct HolderSearch {
    std::string procDir = "/proc";
    std::vector<std::string> lockDirs = {"/run/lock", "/var/lock"};
};

struct DeviceHold {
    std::string holder;  // "minicom (pid 1234)"; empty when no other program is seen
    std::string how;     // kHeldLocked, kHeldByLockFile or kHeldOpen
};

// Another program that has the device, looked for before it is opened: the holder of its lock
// (/proc/locks), then a live process named by a UUCP lock file, then, as far as permissions let
// /proc show it, a process that has the device open. This process is never counted, nor the
// program at the other end of a pseudo-terminal (it holds the controlling side, as the simulated
// unit does). Another user's processes cannot be seen without privileges: those are missed.
DeviceHold otherHolder(const std::string& path, const HolderSearch& where = {});

// The pid a UUCP lock file names (ten ASCII digits, or a binary int as older programs wrote it).
long lockFilePid(const std::string& content);

// The pid holding a granted lock on the file (filesystem device, inode) in /proc/locks text; 0
// when none is listed.
long lockHolderPid(const std::string& locksText, dev_t fileSystem, ino_t inode);

// Whether the path is /dev/tty or the same device as this process's controlling terminal.
bool isControllingTerminal(const std::string& path);

}  // namespace liftdesk
