#pragma once
// Another program run by a test as a child process, watched from outside as a
// host would: whether and how it ended, and the peak of its memory.
#include <string>
#include <vector>

namespace platform {

class ChildProgram {
public:
    // Starts the program with the arguments, its output going to the given
    // file; Running() is false when it could not be started.
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputFile);
    // A child still running is killed.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Running();
    // Its process id (not positive when it could not be started).
    int Id() const { return pid; }
    // Asks it to end as a screensaver host does (SIGTERM).
    void Terminate();
    // Waits up to the given time for the program to end; true when it ended,
    // with its exit status (-1 when a signal ended it).
    bool WaitForEnd(int milliseconds, int& status);
    // True once the program has left its own code for good: it has exited,
    // though the system may still be taking its memory apart. That is done
    // by its last thread to go, which may be one the graphics driver runs at
    // the lowest priority: on a busy machine the program is reaped seconds
    // after it exited.
    bool HasExited();
    // The most resident memory the program has had so far, in kilobytes;
    // once it has ended (and WaitForEnd or Running saw it), over its whole
    // life, as the system counted it.
    long PeakMemoryKb() const;

private:
    int pid = -1;
    bool ended = false;
    int exitStatus = -1;
    long endedPeakKb = 0;
};

} // namespace platform
