#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it.

#include <string>

namespace liftdesk::test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    // Forward slashes on every platform; "" when it could not be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes bytes exactly as given, creating parent folders; returns the file's path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// A whole file's bytes; "" when it cannot be read.
std::string readFile(const std::string& path);
// Replaces a file's bytes with exactly `bytes`.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace liftdesk::test
