// Entry point of the screensaver program: decides the mode from the command
// line (and the host's window variable), checks any window it was given,
// then runs the message loop, which dispatches every pending window message
// and otherwise runs one frame, until the screensaver has been asked to end.
// A normal end returns 0; a fatal error ends the program with a message box
// and returns 1. Its message also goes to the standard error stream, which a
// host keeps in its log. However the program ends, the processes it started
// (the box's helper) end with it.
#include "engine/Engine.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "saver/ScreensaverCommandLine.h"
#include "saver/ScreensaverGame.h"

#include "platform/process/ChildProcesses.h"
#include "platform/signal/StopPoint.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/window/ForeignWindowProbe.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void DeleteGame(Corvalid::ScreensaverGame*& game)
{
    try {
        delete game;
    } catch (...) {
        // The program is ending with its own message already.
    }
    game = nullptr;
}

int Run(int argc, char** argv)
{
    // Where a test holds the saver, if it does; before any other thread runs.
    platform::StopPoint::ReadFrom("SALTMERE_STOP_AT");
    // A host may end its display program from the first moment on: until the
    // screensaver runs, the termination signal ends the process at once. The
    // flag goes first, so that no signal is only recorded between the two
    // calls and then forgotten when the window's owner installs the handler.
    platform::TerminationSignal::EndAtOnce(true);
    platform::TerminationSignal::Install();
    // Afterwards it ends as after "exit", and a slow end is cut short: the
    // host may already be showing the desktop again.
    platform::TerminationSignal::EndWithin(250);
    // A save under way is let finish first, and the log gets its closing line.
    platform::TerminationSignal::BeforeEnding(VantorEngine::Log::CloseEveryLog);
    // A box may be covered by the host's window, or ended with the program
    // before anyone reads it: its text goes to the host's log first.
    platform::MessageBox::AlsoToStandardError(true);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Corvalid::ScreensaverCommandLine commandLine =
        Corvalid::ScreensaverCommandLine::Parse(arguments, std::getenv("XSCREENSAVER_WINDOW"));
    if (commandLine.help) {
        std::fputs(Corvalid::ScreensaverCommandLine::HelpText(argc > 0 ? argv[0] : "saltmere_saver").c_str(), stdout);
        return 0;
    }
    // A number that names no window must not become our parent.
    commandLine.DropMissingWindow(platform::ForeignWindowProbe::Exists);

    Corvalid::ScreensaverGame* game = nullptr;
    Corvalid::ScreensaverHostWindowOwner::endsAtOnceDuringStart = true;
    // The handler and its watcher are set, the application object (which
    // installs the handler again as it takes the signal over) not yet begun.
    platform::StopPoint::Reach("saver-before-game");
    try {
        game = new Corvalid::ScreensaverGame(commandLine.mode, commandLine.window);
        for (;;) {
            platform::Message message;
            if (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            else
                game->Frame();
            if (game->engine->IsExitRequested())
                break;
        }
        // The host closed the preview: nothing is shown any more, and the
        // host may start the next preview at once, so a slow end is cut short.
        if (commandLine.window != 0 && !platform::ForeignWindowProbe::Exists(commandLine.window))
            platform::TerminationSignal::EndingAsRequested();
        game->SaveAtEnd();
        Corvalid::ScreensaverGame* ending = game;
        // Deletion has begun: a failure from here on must not delete it again.
        game = nullptr;
        delete ending;
    } catch (const VantorEngine::FatalError& error) {
        DeleteGame(game);
        // The window it was to draw into went while the saver started (the
        // host closed its preview): an end as after "exit", with no message.
        if (commandLine.window != 0 && !platform::ForeignWindowProbe::Exists(commandLine.window))
            return 0;
        platform::MessageBox::Show("Fatal Error", error.message);
        return 1;
    } catch (...) {
        DeleteGame(game);
        platform::MessageBox::Show("Fatal Error", "Unhandled exception!");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int result = Run(argc, argv);
    platform::ChildProcesses::EndAll();
    return result;
}
