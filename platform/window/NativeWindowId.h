#pragma once
// The id of a window of the host's window system (an X11 window id), for
// windows that another program owns, such as the parent of an embedded window.
#include <cstdint>

namespace platform {

using NativeWindowId = std::uint64_t;

} // namespace platform
