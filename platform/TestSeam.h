#pragma once
// What tests use to make the window system answer as they need: system events
// pushed into SDL's queue exactly as SDL would deliver them (so they take the
// same road as real ones), and a parent window that disappears. Keys and
// mouse buttons are numbered as SDL numbers them.
#include <string>

namespace platform {

class Window;

enum class InjectedWindowEvent { Close, Minimized, Maximized, Restored };

class TestSeam {
public:
    static void InjectFocus(const Window& window, bool focused);
    static void InjectKey(const Window& window, int sdlScancode, bool down, bool repeat = false);
    static void InjectText(const Window& window, const std::string& utf8);
    static void InjectMouseMotion(const Window& window, int dx, int dy);
    static void InjectMouseButton(const Window& window, int sdlButton, bool down);
    static void InjectWheel(const Window& window, float notches);
    static void InjectWindowEvent(const Window& window, InjectedWindowEvent event);
    static void InjectQuit();
    // The embedded window's parent counts as destroyed from now on.
    static void MakeParentVanish(Window& window);
};

} // namespace platform
