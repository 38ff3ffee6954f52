#pragma once
// The system cursor: its position on the screen, and its display counter:
// each Show(true) adds one, each Show(false) takes one away, and the cursor
// is visible while the counter is 0 or more.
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
    // Moves the cursor for the program. The window system reports the move
    // as pointer motion like any other; TakeOwnMove tells it apart.
    static void SetScreenPosition(int x, int y);
    // For the message pump, with a pointer motion that ended at (screenX,
    // screenY): when that is where one of the program's own moves went, the
    // part of (dx, dy) that the program made is taken out, leaving what the
    // mouse itself did; true when it was such a move. Main thread.
    static bool TakeOwnMove(int screenX, int screenY, int& dx, int& dy);
    // Brings the real cursor in line with the counter; main thread.
    static void ApplyVisibility();

    // Relative pointer mode: the pointer is hidden and held by the window,
    // and motion reports what the mouse itself did, also where a cursor would
    // stop at the edge of the screen. The request stands until withdrawn but
    // holds the pointer only while one of our windows has the focus: losing
    // the focus gives the pointer back, regaining it takes it again. Any
    // thread; applied by the main thread (at once, or at its next pump).
    static void SetRelativeMode(bool on);
    static bool RelativeModeRequested();
    // Whether the window system holds the pointer in relative mode now.
    static bool IsRelativeMode();
    // Brings the window system in line with the request and the focus; main
    // thread (the message pump calls it when the focus changes).
    static void ApplyRelativeMode();
};

} // namespace platform
