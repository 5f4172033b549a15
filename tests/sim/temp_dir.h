#pragma once
// A fresh directory under /tmp for one test, removed with everything in it at the end.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace liftdesk::test {

class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/liftdesk-sim-test-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace liftdesk::test
