#pragma once
// A window of "another program": made with Xlib on its own connection to the
// X server, as the system's preview window is. Kept apart from the tests so
// the X11 headers' macros stay out of them.
#include "platform/NativeWindowId.h"

#include <memory>

namespace WindowTestSupport {

class ForeignWindow {
public:
    ForeignWindow(int width, int height);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // 0 when there is no X server.
    platform::NativeWindowId Id() const { return id; }
    void Destroy();

private:
    void* display = nullptr;
    platform::NativeWindowId id = 0;
};

} // namespace WindowTestSupport
