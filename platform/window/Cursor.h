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
    // Where the window system last reported the pointer through the pointer
    // events of our windows (or where the program last put it); before any
    // such report, the pointer's position asked of the window system. The
    // reports are what the window system tells the window: a pointer moved
    // by another client (a remote desktop, an automation tool) is seen
    // there, while a query of the desktop's pointer may lag behind.
    static bool GetScreenPosition(int& x, int& y);
    // For the message pump: a pointer event of one of our windows happened at
    // this screen position. Positions that arrive while relative mode holds
    // the pointer, or before the motion of the program's own latest move, are
    // stale and dropped. Main thread.
    static void NoteReportedPosition(int screenX, int screenY);
    // Video goes down: the next start asks the window system again.
    static void ForgetReportedPosition();
    // Moves the cursor for the program. The window system reports the move
    // as pointer motion like any other; TakeOwnMove tells it apart.
    static void SetScreenPosition(int x, int y);
    // For the message pump, with a pointer motion that ended at (screenX,
    // screenY): when that is where one of the program's own moves went, the
    // part of (dx, dy) that the program made is taken out, leaving what the
    // mouse itself did; true when it was such a move. Main thread.
    static bool TakeOwnMove(int screenX, int screenY, int& dx, int& dy);
    // A move of the program's whose motion has not been reported yet. Main thread.
    static bool OwnMovePending();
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
