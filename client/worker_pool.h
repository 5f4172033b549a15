#pragma once
// Jobs 0..count-1 run by at most `workers` threads, the caller's among them, each taking the next
// job as it finishes one: the unit search's ports, a site's lines. Returns once every job ran.
// When the system gives fewer threads than asked for, the ones there are share the jobs.

#include <cstddef>
#include <functional>

namespace liftdesk {

void runOnWorkers(std::size_t count, int workers, const std::function<void(std::size_t job)>& run);

}  // namespace liftdesk
