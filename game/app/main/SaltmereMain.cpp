// Entry point of the game program: the program runs from start to end (see
// GameProgram) and its exit code is the process's. Under the screensaver's
// extension this file is not the game and ends at once with 0. A fatal
// error's message also goes to the standard error stream, before its box
// waits for anyone: read where no one sees the box, and kept by whatever
// started the program.
//
// The request to end (SIGTERM) is recorded from the process's first instant:
// the handler is set before the libraries the program loads, and the
// program's own static objects, are made (seconds on a busy machine), so
// that a request in that time ends the game as any later one does.
#include "engine/core/StringUtils.h"
#include "game/app/GameProgram.h"

#include "platform/signal/StopPoint.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/window/MessageBox.h"

namespace {

void RecordTerminationFromTheStart(int, char**, char**)
{
    platform::TerminationSignal::InstallAtProcessStart();
}

// Run by the system's loader before the shared libraries' initialisers.
__attribute__((section(".preinit_array"), used)) void (*const recordTerminationFromTheStart)(int, char**, char**) =
    RecordTerminationFromTheStart;

} // namespace

int main()
{
    if (VantorEngine::ToLowerCopy(VantorEngine::GetExtension(VantorEngine::GetExecutableName())) == "scr")
        return 0;
    platform::MessageBox::AlsoToStandardError(true);
    // Where a test holds the game, if it does.
    platform::StopPoint::ReadFrom("SALTMERE_STOP_AT");
    Corvalid::GameProgram program;
    return program.Run();
}
