#include "platform/signal/StopPoint.h"

#include "platform/signal/StopDeferral.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// The points to stop at, in turn; none when the program stops nowhere.
struct Point {
    std::string name;
    // The time the point is reached at which the program stops (1: the
    // first), counted from the stop before.
    int time = 1;
};
std::vector<Point> wanted;
std::mutex pointsMutex;
// The point stopped at next, and the times it was reached so far.
std::size_t next = 0;
int reached = 0;

} // namespace

void StopPoint::ReadFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    wanted.clear();
    next = 0;
    reached = 0;
    std::istringstream list(value ? value : "");
    for (std::string item; std::getline(list, item, ',');) {
        Point point{item, 1};
        const std::string::size_type colon = item.rfind(':');
        if (colon != std::string::npos) {
            point.time = std::max(1, std::atoi(item.c_str() + colon + 1));
            point.name.erase(colon);
        }
        if (!point.name.empty())
            wanted.push_back(point);
    }
}

bool StopPoint::Asked(const std::string& name)
{
    std::lock_guard<std::mutex> lock(pointsMutex);
    return next < wanted.size() && name == wanted[next].name && reached + 1 == wanted[next].time;
}

void StopPoint::Reach(const std::string& name)
{
    // Set before any other thread runs: a program that stops nowhere takes
    // no lock in its frames.
    if (wanted.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(pointsMutex);
        if (next >= wanted.size() || name != wanted[next].name || ++reached != wanted[next].time)
            return;
        ++next;
        reached = 0;
    }
    // The whole process stops, every thread of it (once the X server is let
    // go, when this thread reached the point while another held it).
    StopDeferral::Stop();
}

} // namespace platform
