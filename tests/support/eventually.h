#pragma once
// Waiting in tests: one generous limit for every wait on another thread, process or line. It only
// guards against a hang (a loaded machine under a sanitizer stays well inside it); never a measurement.

#include <chrono>
#include <functional>

namespace liftdesk::test {

constexpr std::chrono::milliseconds kPatience{20000};

// Polls `condition` in short steps until it holds or `limit` has passed; returns whether it held.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

}  // namespace liftdesk::test
