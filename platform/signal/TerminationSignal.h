#pragma once
// The request to end that a screensaver host sends its display program
// (SIGTERM). Once installed, the signal no longer ends the process at once:
// it is only recorded, and the program polls Received() and ends as it does
// for any other request, saving what it would save then.
namespace platform {

class TerminationSignal {
public:
    // Installs the recording handler and forgets a signal recorded before.
    static bool Install();
    // Gives the signal its default action back and forgets a recorded one.
    static void Uninstall();
    // True once the signal has arrived since Install.
    static bool Received();
};

} // namespace platform
