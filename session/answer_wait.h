#pragma once
// How long the window waits for each answer of the unit, and what a single request (a Query, Set
// or Delete button) does when none comes: it is sent again, as often as the whole-unit job repeats
// a request, and then reported as unanswered. The wait is [Link] AnswerWaitMs of the settings file.

#include <string>

namespace liftdesk {

constexpr int kDefaultAnswerWaitMs = 500;
constexpr int kMinAnswerWaitMs = 100;
constexpr int kMaxAnswerWaitMs = 5000;
constexpr int kRequestRetries = 2;  // further attempts after the first, single requests and jobs alike

// [Link] AnswerWaitMs: a number is held to 100..5000; missing or not a whole number gives the default.
int readAnswerWaitMs(const std::string& settingsPath);

// The one request in flight of the window's buttons. Window thread only.
class AnswerWatch {
public:
    enum class AfterWait { Nothing, SendAgain, NoAnswer };

    void sent() {
        waiting_ = true;
        attempts_ = 1;
    }
    void answered() { waiting_ = false; }
    bool waiting() const { return waiting_; }
    // The wait has ended: send again while attempts are left, else the request is unanswered.
    AfterWait waitEnded() {
        if (!waiting_) return AfterWait::Nothing;
        if (attempts_ <= kRequestRetries) {
            ++attempts_;
            return AfterWait::SendAgain;
        }
        waiting_ = false;
        return AfterWait::NoAnswer;
    }

private:
    bool waiting_ = false;
    int attempts_ = 0;
};

}  // namespace liftdesk
