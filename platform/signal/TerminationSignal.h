#pragma once
// The request to end that a screensaver host sends its display program
// (SIGTERM). Once installed, the signal no longer ends the process at once:
// it is only recorded, and the program polls Received() and ends as it does
// for any other request, saving what it would save then.
namespace platform {

class TerminationSignal {
public:
    // Installs the recording handler and forgets a signal recorded before,
    // except one recorded since InstallAtProcessStart, and one that came
    // while EndAtOnce was on under the watcher of EndWithin (the watcher ends
    // the process for it). A signal blocked by whatever started the program
    // is unblocked for the calling thread and the threads it starts later.
    static bool Install();
    // The recording handler from the process's first instant, before any
    // other code of the program runs (nothing but the system's calls here):
    // a signal from then on is recorded, also one that waited while it was
    // blocked by whatever started the program (it is unblocked). The
    // program's own Install later keeps what was recorded.
    static void InstallAtProcessStart();
    // Gives the signal its default action back and forgets a recorded one.
    static void Uninstall();
    // True once the signal has arrived since Install.
    static bool Received();
    // While on, the signal ends the process at once with the given status,
    // from the handler itself, and every process it started with it: for a
    // start-up that polls nothing for seconds and has nothing to save yet, or
    // a program that waits on a box after it failed. Off again, the signal is
    // only recorded.
    static void EndAtOnce(bool on, int status = 0);
    // A program that must end soon after the signal: once it has arrived, a
    // watcher ends the process with status 0, and every process it started,
    // when the program has not ended by itself within the given time. A save
    // under way then is let finish first (for at most LongestSaveWaitMs), and
    // the closing set by BeforeEnding runs just before the end. While the
    // watcher runs, a signal that comes while EndAtOnce is on is ended by the
    // watcher (within PollMs) rather than by the handler, so that the closing
    // runs then too.
    static void EndWithin(int milliseconds);
    // A save of the user's files begins and ends: the watcher set by
    // EndWithin waits while one is under way. A save that would begin once
    // the watcher is ending the process does not begin: SaveBegins then
    // waits for the end, so a file is never cut off in the middle of its save.
    static void SaveBegins();
    static void SaveEnds();
    // What the watcher runs just before it ends the process (the log's
    // closing line); null for nothing.
    static void BeforeEnding(void (*closing)());
    static constexpr int LongestSaveWaitMs = 3000;
    static constexpr int PollMs = 10;
    // The program has begun to end for a reason that, like the signal, comes
    // from its host (the host took its window away): the watcher set by
    // EndWithin cuts a slow end short the same way.
    static void EndingAsRequested();
};

} // namespace platform
