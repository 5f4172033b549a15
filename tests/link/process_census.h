#pragma once
// Counts what a process holds, to show that a cycle leaves nothing behind.

#include <dirent.h>

#include <cstddef>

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

}  // namespace liftdesk::test
