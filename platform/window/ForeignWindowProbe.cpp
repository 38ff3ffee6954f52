#include "platform/window/ForeignWindowProbe.h"

#include <X11/Xlib.h>

#include <mutex>

namespace platform {

namespace {

// The error a request about a window that is not there produces is expected
// here: it is noted, not fatal.
bool errorSeen = false;

int NoteError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

std::mutex probeMutex;

} // namespace

bool ForeignWindowProbe::Exists(NativeWindowId id)
{
    if (id == 0)
        return false;
    std::lock_guard<std::mutex> lock(probeMutex);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The error handler is the process's: it is ours only for this one
    // round trip on the main thread, then the previous one is back.
    XErrorHandler previous = XSetErrorHandler(NoteError);
    errorSeen = false;
    XWindowAttributes attributes;
    const Status status = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
    XSync(display, False);
    const bool exists = status != 0 && !errorSeen;
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return exists;
}

} // namespace platform
