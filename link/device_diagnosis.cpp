/*
 * Finds out, from the file system and /proc, which group owns a device node and which process has
 * it open. The holder search walks the numbered directories of /proc and, in each, the numbered
 * descriptors, until one refers to the wanted device. The group and holder queries give an empty
 * string when they cannot tell.
 */
#include "link/device_diagnosis.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <vector>

namespace liftdesk {

namespace {
bool isNumber(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    return true;
}

// A directory that cannot be opened gives an empty list, so a process whose descriptors this user
// may not read counts as not holding the device.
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
        // stat follows the descriptor's link, and comparing device numbers matches a device opened
        // through another path, such as a symlink.
        if (stat((fdDir + fd).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return true;
    }
    return false;
}
}  // namespace

std::string devicePath(const std::string& name) {
    // "ttyUSB0" becomes "/dev/ttyUSB0"; a name with a slash stays as it is.
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

std::string deviceGroup(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    // A group id without an entry returns 0 but leaves found null, so both are checked.
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->gr_name;
}

std::string deviceHolder(const std::string& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return {};
    for (const auto& pid : numericEntries("/proc")) {
        if (!holdsDevice(pid, target.st_rdev)) continue;
        std::string command;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::getline(comm, command);
        return (command.empty() ? std::string("a program") : command) + " (pid " + pid + ")";
    }
    return {};
}

}  // namespace liftdesk
