#include "transport/device_diagnosis.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace liftdesk {

namespace {
bool isNumber(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    return true;
}

std::vector<std::string> numericEntries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d))
            if (isNumber(entry->d_name)) names.emplace_back(entry->d_name);
        closedir(d);
    }
    return names;
}

bool holdsDevice(const std::string& procDir, const std::string& pid, dev_t device) {
    const std::string fdDir = procDir + "/" + pid + "/fd/";
    for (const auto& fd : numericEntries(fdDir)) {
        struct stat st {};
        if (stat((fdDir + fd).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return true;
    }
    return false;
}

// "minicom (pid 1234)".
std::string describeProcess(const std::string& procDir, const std::string& pid) {
    std::string command;
    std::ifstream comm(procDir + "/" + pid + "/comm");
    std::getline(comm, command);
    return (command.empty() ? std::string("a program") : command) + " (pid " + pid + ")";
}
std::string describeProcess(const std::string& pid) { return describeProcess("/proc", pid); }

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool isAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The names a lock file may carry for the device: its name under /dev ("ttyUSB0"; "pts_3" for
// /dev/pts/3), for the path as given and for the device it leads to.
std::vector<std::string> lockNames(const std::string& path) {
    std::vector<std::string> names;
    auto add = [&](std::string full) {
        if (full.rfind("/dev/", 0) == 0) full.erase(0, 5);
        else if (const std::size_t slash = full.rfind('/'); slash != std::string::npos) full.erase(0, slash + 1);
        for (char& c : full) c = c == '/' ? '_' : c;
        if (!full.empty() && std::find(names.begin(), names.end(), full) == names.end()) names.push_back(full);
    };
    add(path);
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) add(resolved);
    return names;
}

// The pseudo-terminal number of /dev/pts/N (majors 136 to 143), -1 for any other device.
long ptyIndex(dev_t device) {
    const unsigned int kind = major(device);
    if (kind < 136 || kind > 143) return -1;
    return static_cast<long>((kind - 136) * 256 + minor(device));
}
}  // namespace

long lockFilePid(const std::string& content) {
    long pid = 0;
    std::istringstream text(content);
    if (text >> pid && pid > 0) return pid;
    // Binary: the pid as a native int, as some older programs wrote it.
    if (content.size() == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, content.data(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

namespace {
std::atomic<std::uint64_t> censusWalks{0};
}

std::uint64_t HolderCensus::walks() { return censusWalks.load(); }

void HolderCensus::take() {
    censusWalks.fetch_add(1);
    const std::string self = std::to_string(::getpid());
    const int proc = ::open(procDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    // Each process costs an open, one read of its descriptor list and a close, plus one stat per
    // descriptor: no fdinfo, no names, no second read of a list that came whole.
    alignas(8) char listing[32768];
    for (const std::string& pid : numericEntries(procDir_)) {
        if (pid == self) continue;
        // Another user's process: its folder cannot be opened, and that one call is all it costs.
        const int fdDir = ::openat(proc, (pid + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdDir < 0) continue;
        for (bool more = true; more;) {
            const long got = ::syscall(SYS_getdents64, fdDir, listing, sizeof listing);
            // /proc lists descriptors until the buffer is full: one with room to spare is all of them.
            more = got > 0 && static_cast<std::size_t>(got) + 1024 > sizeof listing;
            bool hidden = false;
            for (long at = 0; at < got && !hidden;) {
                const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
                at += entry->d_reclen;
                if (!isNumber(entry->d_name)) continue;
                struct stat st {};
                if (::fstatat(fdDir, entry->d_name, &st, 0) != 0) {
                    // A process this one may not look into: no descriptor of it will show.
                    hidden = errno == EACCES || errno == EPERM;
                    continue;
                }
                if (!S_ISCHR(st.st_mode)) continue;
                std::vector<std::string>& pids = holders_[st.st_rdev];
                if (pids.empty() || pids.back() != pid) pids.push_back(pid);
                if (st.st_rdev == makedev(5, 2)) ptmx_[pid].emplace_back(entry->d_name);
            }
            if (hidden) more = false;
        }
        ::close(fdDir);
    }
    ::close(proc);
}

bool HolderCensus::controlsPty(const std::string& pid, long ptyIndex) const {
    const auto descriptors = ptmx_.find(pid);
    if (ptyIndex < 0 || descriptors == ptmx_.end()) return false;
    // Read only for a process that holds /dev/ptmx: which terminal each of its descriptors controls.
    for (const std::string& fd : descriptors->second) {
        std::ifstream info(procDir_ + "/" + pid + "/fdinfo/" + fd);
        for (std::string line; std::getline(info, line);)
            if (line.rfind("tty-index:", 0) == 0 && std::atol(line.c_str() + 10) == ptyIndex) return true;
    }
    return false;
}

std::string HolderCensus::openHolder(dev_t device, long ptyIndex) {
    std::call_once(taken_, [this] { take(); });
    const auto found = holders_.find(device);
    if (found == holders_.end()) return {};
    for (const std::string& pid : found->second)
        if (!controlsPty(pid, ptyIndex)) return describeProcess(procDir_, pid);
    return {};
}

DeviceHold lockedHolder(const std::string& path, const HolderSearch& where) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return {};
    const std::string self = std::to_string(::getpid());

    const std::string locksText = readText(where.procDir + "/locks");
    if (const long pid = lockHolderPid(locksText, target.st_dev, target.st_ino); pid && std::to_string(pid) != self)
        return {describeProcess(where.procDir, std::to_string(pid)), kHeldLocked};

    const std::vector<std::string> names = lockNames(path);
    for (const std::string& dir : where.lockDirs) {
        for (const std::string& name : names) {
            const long pid = lockFilePid(readText(dir + "/LCK.." + name));
            // A lock file left by a program that has ended holds nothing.
            if (pid > 0 && std::to_string(pid) != self && isAlive(pid))
                return {describeProcess(where.procDir, std::to_string(pid)), kHeldByLockFile};
        }
    }
    return {};
}

DeviceHold openHolder(const std::string& path, const HolderSearch& where) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return {};
    std::shared_ptr<HolderCensus> census = where.census ? where.census : std::make_shared<HolderCensus>(where.procDir);
    const std::string holder = census->openHolder(target.st_rdev, ptyIndex(target.st_rdev));
    if (holder.empty()) return {};
    return {holder, kHeldOpen};
}

DeviceHold otherHolder(const std::string& path, const HolderSearch& where) {
    if (DeviceHold hold = lockedHolder(path, where); !hold.holder.empty()) return hold;
    return openHolder(path, where);
}

bool isPtyMultiplexer(dev_t device) { return device == makedev(5, 2); }

bool isVirtualTerminal(dev_t device) { return major(device) == 4 && minor(device) >= 1 && minor(device) < 64; }

bool isSystemConsole(dev_t device, const std::string& sysDir) {
    // /dev/tty, /dev/console, and /dev/tty0 (whichever virtual terminal is in front).
    if (device == makedev(5, 0) || device == makedev(5, 1) || device == makedev(4, 0)) return true;
    // The kernel console may be on a serial line ("console=ttyS0"): that line is the system's.
    std::istringstream active(readText(sysDir + "/class/tty/console/active"));
    for (std::string name; active >> name;) {
        struct stat st {};
        if (::stat(("/dev/" + name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return true;
    }
    return false;
}

std::string devicePath(const std::string& name) {
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

std::string deviceGroup(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    constexpr mode_t kReadWrite = S_IRGRP | S_IWGRP;
    if ((st.st_mode & kReadWrite) != kReadWrite || st.st_gid == 0) return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->gr_name;
}

std::string udevRuleFor(const std::string& path) {
    std::string kernelName = devicePath(path);
    if (char* real = realpath(kernelName.c_str(), nullptr)) {
        kernelName = real;
        std::free(real);
    }
    kernelName = kernelName.substr(kernelName.find_last_of('/') + 1);
    return "SUBSYSTEM==\"tty\", KERNEL==\"" + kernelName + "\", GROUP=\"dialout\", MODE=\"0660\"";
}

long lockHolderPid(const std::string& locksText, dev_t fileSystem, ino_t inode) {
    // "1: FLOCK  ADVISORY  WRITE 4711 00:19:7 0 EOF"; a waiting request reads "1: -> FLOCK ...".
    std::istringstream lines(locksText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, kind, mode, access, where;
        long pid = 0;
        if (!(fields >> id >> kind) || kind == "->") continue;
        if (!(fields >> mode >> access >> pid >> where) || pid <= 0) continue;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        if (makedev(major, minor) == fileSystem && node == static_cast<unsigned long long>(inode)) return pid;
    }
    return 0;
}

bool isControllingTerminal(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    if (st.st_rdev == makedev(5, 0)) return true;  // /dev/tty, under any name
    // Field 7 of /proc/self/stat, after the command in parentheses: the terminal's device number.
    std::ifstream statFile("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long ppid = 0, group = 0, session = 0, tty = 0;
    if (!(fields >> state >> ppid >> group >> session >> tty) || tty == 0) return false;
    const auto number = static_cast<unsigned long>(tty);
    return st.st_rdev == makedev((number >> 8) & 0xFFF, (number & 0xFF) | ((number >> 12) & 0xFFF00));
}

std::string deviceHolder(const std::string& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return {};
    // The lock names the program that has the port; others may hold it open without it (the unit
    // side of a pseudo-terminal, a monitor reading along).
    std::ifstream locks("/proc/locks");
    const std::string locksText((std::istreambuf_iterator<char>(locks)), std::istreambuf_iterator<char>());
    if (const long pid = lockHolderPid(locksText, target.st_dev, target.st_ino)) return describeProcess(std::to_string(pid));
    for (const auto& pid : numericEntries("/proc"))
        if (holdsDevice("/proc", pid, target.st_rdev)) return describeProcess(pid);
    return {};
}

}  // namespace liftdesk
