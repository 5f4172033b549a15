#pragma once
// Runs a test from another current directory, as the program is started from its folder.

#include <unistd.h>

#include <QString>
#include <string>

namespace liftdesk::test {

class CurrentDir {
public:
    explicit CurrentDir(const QString& path) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
        ok_ = chdir(path.toLocal8Bit().constData()) == 0;
    }
    ~CurrentDir() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
        }
    }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

}  // namespace liftdesk::test
