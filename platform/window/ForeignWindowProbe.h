#pragma once
// Checks a window id given from outside (on the command line, in the
// environment) before the program draws into it: a number that names no
// window of the X server must never become the parent of our window.
#include "platform/window/NativeWindowId.h"

#include <string>

namespace platform {

class ForeignWindowProbe {
public:
    // True when the X server has a window of that id; false for 0, for a
    // window that does not exist, and when there is no X server. Works
    // before and after video has started (on a connection of its own).
    static bool Exists(NativeWindowId id);
};

} // namespace platform
