#pragma once
// What the program's tests share: running from another current directory, as the program is
// started from its folder, and starting the program there without pauses or people.

#include <unistd.h>

#include <QString>
#include <memory>
#include <string>

#include "app/application.h"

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

// The application, initialised in the current directory; its notices go to `presenter`, its
// whole-unit questions to `prompts` (null: real dialogs), and `port` is typed into the port box.
inline std::unique_ptr<Application> startApp(NoticePresenter& presenter, WholeUnitPrompts* prompts = nullptr,
                                             const QString& port = {}) {
    Application::Options options;
    options.presenter = &presenter;
    options.prompts = prompts;
    options.pause = [](int) {};
    options.initialPort = port;
    auto app = std::make_unique<Application>(std::move(options));
    app->prepareWindow();
    return app;
}

}  // namespace liftdesk::test
