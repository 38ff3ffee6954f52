#pragma once
// Starts SDL's video and event system on first use and stops it when the last
// window, input device or graphics context is gone. The thread that starts it is the main thread:
// window and cursor calls from other threads are queued and run by the main
// thread's next message pump.
#include <functional>

namespace platform {

class VideoSystem {
public:
    // True when video is up (started now or already running).
    static bool Acquire();
    static void Release();
    static bool IsUp();
    static bool OnMainThread();
    // Called first by every operation that reaches OpenGL, the window system
    // or the cursor itself (not through RunOnMainThread). True on the main
    // thread. On any other thread the call is a fault of the caller: it is
    // reported (the operation's name on stderr, then the process aborts) and
    // false tells the operation to leave itself undone, so that the context
    // and the windows stay the main thread's.
    static bool RequireMainThread(const char* operation);
    // Tests replace the report to see the fault without aborting; an empty
    // handler restores the abort.
    static void SetThreadFaultHandlerForTests(std::function<void(const char* operation)> handler);
    // Runs the work now on the main thread, else queues it for the next pump.
    static void RunOnMainThread(std::function<void()> work);
    // Runs the queued work; called by the message pump on the main thread.
    static void RunQueuedWork();
};

} // namespace platform
