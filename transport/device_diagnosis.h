#pragma once
// Where a port name leads and, when Open fails, who or what stands in the way. Looked up only to
// tell the user why; nothing here opens the device.

#include <sys/types.h>

#include <string>

namespace liftdesk {

// The name as the user typed it; a bare name without a slash ("ttyUSB0", as port lists show it)
// is taken from /dev/.
std::string devicePath(const std::string& name);

// Name of the group that owns the device file ("dialout"); empty when it cannot be told.
std::string deviceGroup(const std::string& path);

// "minicom (pid 1234)" for the process holding the device's advisory lock (/proc/locks) or, when
// no lock is listed, the first process that /proc shows holding the device open; empty when none
// is visible (another user's processes are hidden from an unprivileged user).
std::string deviceHolder(const std::string& path);

// The pid holding a granted lock on the file (filesystem device, inode) in /proc/locks text; 0
// when none is listed.
long lockHolderPid(const std::string& locksText, dev_t fileSystem, ino_t inode);

// Whether the path is /dev/tty or the same device as this process's controlling terminal.
bool isControllingTerminal(const std::string& path);

}  // namespace liftdesk
