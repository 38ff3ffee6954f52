#include "platform/window/ServerHold.h"

#include "platform/signal/StopDeferral.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {
std::mutex timesMutex;
ServerHold::Times times;
} // namespace

void ServerHold::Take(Display* connection)
{
    if (display || !connection)
        return;
    display = connection;
    since = std::chrono::steady_clock::now();
    // Stopped while it holds the server, the program would stop the display.
    StopDeferral::HoldBegins();
    XGrabServer(display);
}

void ServerHold::Release()
{
    if (!display)
        return;
    XUngrabServer(display);
    // Sent now: the other programs wait until the server hears of it.
    XFlush(display);
    display = nullptr;
    StopDeferral::HoldEnds();
    const auto held = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since);
    std::lock_guard<std::mutex> lock(timesMutex);
    ++times.count;
    times.longest = std::max<std::uint64_t>(times.longest, std::uint64_t(held.count()));
    times.total += std::uint64_t(held.count());
}

ServerHold::Times ServerHold::Measured()
{
    std::lock_guard<std::mutex> lock(timesMutex);
    return times;
}

void ServerHold::ResetMeasured()
{
    std::lock_guard<std::mutex> lock(timesMutex);
    times = {};
}

} // namespace platform
