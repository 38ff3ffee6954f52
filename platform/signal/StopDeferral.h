#pragma once
// A program stopped while it holds the X server (see ServerHold) would stop
// every other program on the display with it, the terminal it was stopped
// from included. So a stop asked while the server is held waits until it is
// let go: the terminal's stop (SIGTSTP, Ctrl-Z, which tests send too) and
// the stop points of tests reached on another thread. A stop that cannot be
// caught (SIGSTOP, a debugger) cannot wait.
namespace platform {

class StopDeferral {
public:
    // Takes the terminal's stop over (unless it is ignored); once, at the
    // window system's start.
    static void Install();
    // The main thread holds the X server from HoldBegins to HoldEnds; a stop
    // asked in between comes at HoldEnds.
    static void HoldBegins();
    static void HoldEnds();
    // Stops the whole process now, or, while another thread holds the
    // server, as soon as it lets go; returns once the process has been
    // continued.
    static void Stop();
};

} // namespace platform
