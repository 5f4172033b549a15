#include "transport/device_diagnosis.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cctype>
#include <cstdio>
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

bool holdsDevice(const std::string& pid, dev_t device) {
    const std::string fdDir = "/proc/" + pid + "/fd/";
    for (const auto& fd : numericEntries(fdDir)) {
        struct stat st {};
        if (stat((fdDir + fd).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return true;
    }
    return false;
}

// "minicom (pid 1234)".
std::string describeProcess(const std::string& pid) {
    std::string command;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::getline(comm, command);
    return (command.empty() ? std::string("a program") : command) + " (pid " + pid + ")";
}
}  // namespace

std::string devicePath(const std::string& name) {
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

std::string deviceGroup(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->gr_name;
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
        if (holdsDevice(pid, target.st_rdev)) return describeProcess(pid);
    return {};
}

}  // namespace liftdesk
