#pragma once
// Counts what a process holds, to show that a cycle leaves nothing behind.

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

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
inline std::size_t threads() { return entriesOf("/proc/self/task"); }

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
