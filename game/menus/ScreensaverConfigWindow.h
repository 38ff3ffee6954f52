#pragma once
// The top-level window of the screensaver's settings mode: a captioned window
// of 495 x 392 client pixels centred on the desktop, with a minimise box but
// no maximise. The engine's window is embedded in it as a child and draws the
// settings there. Closing it (the close box, Alt+F4, the window menu) only
// sets the closed flag, which the application object polls every frame. It
// refuses to be maximised, and refuses the window commands that start a
// screen saver or power the monitor down (an X11 desktop sends its windows
// none: its own screen saver is left alone).
#include "platform/window/NativeWindowId.h"
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <memory>

namespace platform {
class Window;
}

namespace Corvalid {

class ScreensaverConfigWindow {
public:
    static constexpr uint32_t ClientWidth = 495;
    static constexpr uint32_t ClientHeight = 392;

    // Makes, places, shows and focuses the window; throws Error (with an
    // empty message) when it cannot be made.
    static ScreensaverConfigWindow* Create();
    // Destroys the window.
    virtual ~ScreensaverConfigWindow();
    ScreensaverConfigWindow(const ScreensaverConfigWindow&) = delete;
    ScreensaverConfigWindow& operator=(const ScreensaverConfigWindow&) = delete;

    // The handler of the window's messages; reaches the one instance.
    static platform::MessageResult WindowProc(const platform::Message& message);
    // Where a centred client area of that size starts on a desktop of that
    // size (an odd remainder's half pixel is dropped).
    static int CentredStart(int desktopSize, uint32_t clientSize);

    // The window's id, the parent of the engine's window.
    platform::NativeWindowId GetWindowId() const;
    const platform::Window* GetWindow() const { return window.get(); }

    uint32_t clientWidth = ClientWidth;
    uint32_t clientHeight = ClientHeight;
    platform::NativeWindowId parentWindow = 0;
    std::unique_ptr<platform::Window> window;
    bool closed = false;

    // The one instance, set by Create.
    static ScreensaverConfigWindow* instance;

private:
    ScreensaverConfigWindow() = default;
};

} // namespace Corvalid
