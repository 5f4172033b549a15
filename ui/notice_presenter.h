#pragma once
// How the window puts a modal question or message before the user. The window's thread only.
// Injected, so that tests can answer in place of a person.

#include <string>

namespace liftdesk {

class NoticePresenter {
public:
    virtual ~NoticePresenter() = default;
    virtual void showNotice(const std::string& text) = 0;    // returns when the notice is closed
    virtual bool askDeleteAll(const std::string& text) = 0;  // true when confirmed with OK
    virtual void showAbout() = 0;
};

}  // namespace liftdesk
