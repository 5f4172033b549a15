/*
 * Makes a randomly named folder for a test and deletes its whole tree on destruction, with
 * whole-file helpers that work on any path. An empty path_ marks a folder that could not be made,
 * and the destructor then removes nothing.
 */
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace liftdesk::test {

ScratchDir::ScratchDir() {
    // A name nobody holds yet: create_directory reports whether this call made it.
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        const std::filesystem::path candidate = base / ("liftdesk-test-" + std::to_string(random()));
        // A directory already there gives false without an error, so the loop tries another
        // number; a real error ends it.
        if (std::filesystem::create_directory(candidate, error)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            // Forward slashes on every platform, as the program writes its own paths.
            path_ = candidate.generic_string();
            return;
        }
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const {
    const std::string full = file(name);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
    writeFile(full, bytes);
    return full;
}

std::string readFile(const std::string& path) {
    // A stream that failed to open yields no characters, hence the "".
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so a readFile() right after it sees
    // the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace liftdesk::test
