/*
 * Spreads a job list over worker threads that draw indices from one shared counter, so long and
 * short jobs balance out.
 */
#include "tools/contentkit/dataset/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace ContentKit {

void RunInParallel(const std::vector<std::function<void()>>& jobs)
{
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                // Later failures are dropped, and the remaining jobs still run.
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    const size_t count = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; one job needs no extra thread.
    for (size_t t = 1; t < count; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ContentKit
