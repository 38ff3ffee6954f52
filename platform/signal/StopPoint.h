#pragma once
// Named points of a program's run where a test that runs the program as a
// process of its own may find it held: when the environment variable the
// program names (ReadFrom) holds the name of a point, the process stops
// itself there (SIGSTOP), the first time it reaches it, until it is continued
// (SIGCONT). "name:N" stops there the Nth time it is reached; a list "a,b"
// stops at each in turn (b counted from the stop at a). A test thus holds
// the program at a known step of its run, whatever the machine's load, and
// acts on it there (asks it to end, reads its screen). Without the
// variable, or at every other point, Reach does nothing.
#include <string>

namespace platform {

class StopPoint {
public:
    // Reads the points to stop at from the environment variable; at the
    // program's start, before any other thread runs.
    static void ReadFrom(const char* variable);
    // True when the process is to stop at the point and has not yet.
    static bool Asked(const std::string& name);
    // The process stops here when it was asked to.
    static void Reach(const std::string& name);
};

} // namespace platform
