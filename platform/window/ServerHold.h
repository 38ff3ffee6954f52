#pragma once
// The X server held for one connection: while held, the server carries out
// the requests of that connection only, so no other program can destroy a
// window that was found to be there until the hold is let go. What reads a
// window between the check and the read (the toolkit's attribute request as
// a drawing context is made, the driver's size request) thus reads a window
// that exists, never the leftovers of a request that failed.
//
// A hold lasts a round trip or two. Nothing may wait on another connection
// while it is held, ours or another program's (a window manager's answer, a
// second connection's reply): that wait would never end. It is let go when
// the hold goes, on every path.
#include <chrono>
#include <cstdint>

struct _XDisplay;

namespace platform {

class ServerHold {
public:
    ServerHold() = default;
    ~ServerHold() { Release(); }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    // Holds the server for the connection; nothing when held already.
    void Take(_XDisplay* connection);
    // Lets the server go; nothing when not held.
    void Release();
    bool Held() const { return display != nullptr; }

    // How long the holds of the program lasted so far, in microseconds: for
    // measurements.
    struct Times {
        std::uint64_t count = 0;
        std::uint64_t longest = 0;
        std::uint64_t total = 0;
    };
    static Times Measured();
    static void ResetMeasured();

private:
    _XDisplay* display = nullptr;
    std::chrono::steady_clock::time_point since;
};

} // namespace platform
