#pragma once
// Named points of a program's run where a test that runs the program as a
// process of its own may find it held: when the environment variable
// SALTMERE_STOP_AT names the point, the process stops itself there (SIGSTOP),
// the first time it reaches it, until it is continued (SIGCONT). A test thus
// holds the program at a known step of its run, whatever the machine's load,
// and acts on it there (asks it to end, reads its screen). Without the
// variable, or at every other point, Reach does nothing.
namespace platform {

class StopPoint {
public:
    // The process stops here when the variable names the point.
    static void Reach(const char* name);
};

} // namespace platform
