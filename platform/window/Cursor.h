#pragma once
// The system cursor: its position on the screen, and its display counter as
// the designed system keeps it: each Show(true) adds one, each Show(false)
// takes one away, and the cursor is visible while the counter is 0 or more.
// The counter may be changed from any thread; the cursor itself is shown or
// hidden by the main thread (at once, or at its next message pump).
namespace platform {

class Cursor {
public:
    // Returns the counter after the change.
    static int Show(bool show);
    static int DisplayCounter();
    // Whether the cursor is shown on the screen now.
    static bool IsShown();
    static bool GetScreenPosition(int& x, int& y);
    static void SetScreenPosition(int x, int y);
    // Brings the real cursor in line with the counter; main thread.
    static void ApplyVisibility();
};

} // namespace platform
