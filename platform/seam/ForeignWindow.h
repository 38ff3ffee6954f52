#pragma once
// A real top-level window of "another program", for tests of any layer that
// embed a window in one (as the system's preview window does). It is made on
// its own connection to the X server, not the layer's, so to our windows it is
// as foreign as any other program's.
#include "platform/window/NativeWindowId.h"

namespace platform {

class ForeignWindow {
public:
    // Creates and shows the window in the given size; Id() is 0 when there is
    // no X server.
    ForeignWindow(int width, int height);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    NativeWindowId Id() const { return id; }
    // True once another program made a window inside this one.
    bool HasChild() const;
    // Destroys the window now, as when the other program closes it; Id() is 0 after.
    void Destroy();

private:
    void* display = nullptr;
    NativeWindowId id = 0;
};

} // namespace platform
