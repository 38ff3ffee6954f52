#include "platform/signal/StopPoint.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <signal.h>

namespace platform {

namespace {

// Reached once: a point in a loop holds the program the first time only.
std::atomic<bool> stopped{false};

} // namespace

void StopPoint::Reach(const char* name)
{
    const char* wanted = std::getenv("SALTMERE_STOP_AT");
    if (!wanted || std::strcmp(wanted, name) != 0 || stopped.exchange(true))
        return;
    // The whole process stops, every thread of it.
    raise(SIGSTOP);
}

} // namespace platform
