/*
 * Hands out job numbers from one shared atomic counter, so no job is taken twice and a slow job
 * holds up only its own thread.
 */
#include "client/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace liftdesk {

void runOnWorkers(std::size_t count, int workers, const std::function<void(std::size_t job)>& run) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) run(i);
    };
    const std::size_t threadCount = std::min(count, static_cast<std::size_t>(std::max(1, workers)));
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    // Starts at 1 because the caller counts as a worker: 3 jobs for 8 workers start 2 threads.
    for (std::size_t w = 1; w < threadCount; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();  // the caller's thread is one of the workers
    for (std::thread& thread : threads) thread.join();
}

}  // namespace liftdesk
