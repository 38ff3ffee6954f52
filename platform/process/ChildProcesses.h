#pragma once
// The processes this program started and that still run: a box's helper, a
// program it ran. When the program ends, for whatever reason, they end with
// it, so that nothing it started is left behind holding a window. They are
// found by their parent's process id (and theirs in turn), never as a
// process group, which the program may share with the shell or the host
// that started it.
namespace platform {

class ChildProcesses {
public:
    // Kills every live descendant of this process and returns how many were
    // signalled. Each is held by a process descriptor from the moment it is
    // found, so a process that takes over the id of one that ended meanwhile
    // is never hit; on kernels without them, and for one that finds no
    // descriptor left, by its id after its parent is checked once more. Safe
    // inside a signal handler: it allocates nothing and makes only calls a
    // handler may make.
    // Where the program has used up its descriptors, it has none left to
    // read its process tree with, and EndAll would end nothing: it gives up
    // the ones set aside here on entry (and takes them again on leaving).
    // Called once the program starts; a further call keeps what is kept.
    static void KeepDescriptorsInReserve();
    static int EndAll();
};

} // namespace platform
