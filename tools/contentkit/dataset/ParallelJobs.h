#pragma once
// Runs independent jobs of the data set on all cores.
#include <functional>
#include <vector>

namespace ContentKit {

// Runs every job once, at most one thread per core, and returns when all
// have finished. The first exception a job throws is thrown again here.
void RunInParallel(const std::vector<std::function<void()>>& jobs);

} // namespace ContentKit
