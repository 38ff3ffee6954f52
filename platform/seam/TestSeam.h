#pragma once
// What tests use to make the window system answer as they need: system events
// pushed into SDL's queue exactly as SDL would deliver them (so they take the
// same road as real ones), and a parent window that disappears. Keys are
// given by device code and mouse buttons by device button number (see
// KeyCodes.h); the platform's own tests, which check what the layer makes of
// SDL's events, can also give them as SDL numbers them.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Window;

enum class InjectedWindowEvent { Close, Minimized, Maximized, Restored };

class TestSeam {
public:
    static void InjectFocus(const Window& window, bool focused);
    // The window has the given focus at once (and its messages follow
    // through the same road as InjectFocus's) and keeps it until
    // ReleaseFocus, whatever the window system says in between: on a display
    // shared with other programs' windows, the focus otherwise moves whenever
    // one of them opens or closes.
    static void HoldFocus(Window& window, bool focused);
    static void ReleaseFocus(Window& window);
    // A key by device code (ESCAPE 1, A 30, PRINTSCRN 183...); a code of no
    // key injects nothing.
    static void InjectKey(const Window& window, int deviceCode, bool down, bool repeat = false);
    static void InjectSdlKey(const Window& window, int sdlScancode, bool down, bool repeat = false);
    static void InjectText(const Window& window, const std::string& utf8);
    // Device movement alone, reported at the window's top-left corner.
    static void InjectMouseMotion(const Window& window, int dx, int dy);
    // The mouse itself moves the system pointer by (dx, dy) pixels, as a hand
    // on the device would, and the window gets the motion the window system
    // reports for it, as if the pointer were over the window. Outside relative
    // mode the pointer stops at the edge of the screen and the motion reported
    // is what it really moved; in relative mode (Cursor::SetRelativeMode) the
    // whole movement is reported.
    static void MovePointer(const Window& window, int dx, int dy);
    // The window gets the motion the window system reports once the pointer
    // was put somewhere else (by the program): from where the last reported
    // motion ended to where the pointer is now. Nothing when it has not moved.
    static void ReportPointer(const Window& window);
    // A mouse button by device number (0 left, 1 right, 2 middle, 3 and up the
    // side buttons), where the system pointer is now; a number of no button
    // injects nothing.
    static void InjectMouseButton(const Window& window, int deviceButton, bool down);
    // The same as the X server reports it, at the given time of the server's
    // clock: the time the press or release happened, however late the
    // program takes it.
    static void InjectMouseButton(const Window& window, int deviceButton, bool down, std::uint32_t serverTimeMs);
    static void InjectSdlMouseButton(const Window& window, int sdlButton, bool down);
    static void InjectWheel(const Window& window, float notches);
    static void InjectWindowEvent(const Window& window, InjectedWindowEvent event);
    static void InjectQuit();
    // The embedded window's parent counts as destroyed from now on.
    static void MakeParentVanish(Window& window);
    // Runs the action once, in the middle of showing the next picture of an
    // embedded window (after it is read back, before it reaches the window).
    static void DuringNextEmbeddedPresent(std::function<void()> action);
    // Runs the action after every frame a graphics device presents, until it
    // is given an empty one: a test's manual clock moved on by each frame, so
    // that what runs on its own timers takes the same frames on any machine.
    static void AfterEachPresent(std::function<void()> action);
};

} // namespace platform
