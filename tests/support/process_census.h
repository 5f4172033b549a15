#pragma once
// Counts what a process holds, to show that a cycle leaves nothing behind.

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>

namespace liftdesk::test {

inline std::size_t entriesOf(const char* dir) {
    std::size_t count = 0;
    if (DIR* d = opendir(dir)) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
    }
    return count;
}

inline std::size_t openDescriptors() { return entriesOf("/proc/self/fd"); }

// Our threads: Qt starts and retires pooled threads of its own for painting ("Thread (pooled)"),
// at times that depend on load, so they are left out of the count.
inline std::size_t threads() {
    std::size_t count = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string comm = std::string("/proc/self/task/") + e->d_name + "/comm";
            char name[32] = {};
            if (std::FILE* f = std::fopen(comm.c_str(), "r")) {
                if (!std::fgets(name, sizeof name, f)) name[0] = '\0';
                std::fclose(f);
            }
            if (std::string(name).rfind("Thread (pooled)", 0) != 0) ++count;
        }
        closedir(d);
    }
    return count;
}

// What each open descriptor refers to, one per line, so a failed count names the leftover.
inline std::string descriptorTargets() {
    std::string list;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string path = std::string("/proc/self/fd/") + e->d_name;
            char target[PATH_MAX];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
            list += std::string(e->d_name) + " -> " + (n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?") + "\n";
        }
        closedir(d);
    }
    return list;
}

// A sanitizer keeps freed memory in quarantine or grows its shadow with use, so resident memory
// tells nothing about growth there; its own leak checks stand in for the bounds on memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentMemoryTellsGrowth = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kResidentMemoryTellsGrowth = false;
#else
constexpr bool kResidentMemoryTellsGrowth = true;
#endif
#else
constexpr bool kResidentMemoryTellsGrowth = true;
#endif

// Resident memory now, in bytes; 0 when /proc cannot tell.
inline std::size_t residentBytes() {
    unsigned long total = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%lu %lu", &total, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The most resident memory since the last reset (or since the start), in bytes; 0 when unknown.
inline std::size_t peakResidentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    unsigned long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) break;
    std::fclose(status);
    return static_cast<std::size_t>(kib) * 1024;
}

// Starts the peak over from what is resident now; false where the kernel does not allow it.
inline bool resetPeakResident() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

}  // namespace liftdesk::test
