#include "platform/signal/StopPoint.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <signal.h>

namespace platform {

namespace {

// Empty when the program stops nowhere.
std::string wanted;
// Reached once: a point in a loop holds the program the first time only.
std::atomic<bool> stopped{false};

} // namespace

void StopPoint::ReadFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    wanted = value ? value : "";
}

bool StopPoint::Asked(const std::string& name)
{
    return !wanted.empty() && name == wanted && !stopped;
}

void StopPoint::Reach(const std::string& name)
{
    if (wanted.empty() || name != wanted || stopped.exchange(true))
        return;
    // The whole process stops, every thread of it.
    raise(SIGSTOP);
}

} // namespace platform
