#include "game/app/GameProgram.h"

#include "engine/Engine.h"
#include "engine/core/FatalError.h"
#include "game/app/Game.h"

#include "platform/signal/StopPoint.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"

#include <string>

namespace Corvalid {

GameProgram::~GameProgram()
{
    DeleteGame();
}

int GameProgram::Run()
{
    if (Start()) {
        while (Step()) {}
    }
    return End();
}

bool GameProgram::Start()
{
    // The request to end (SIGTERM) is recorded here from the start and read
    // by the logos' and the loading screen's own frames, then between
    // frames. The window system's library then leaves the signal alone (it
    // takes it only where nothing else has), so that no request is turned
    // into a window message that nobody reads once the game has failed.
    // Installing also sets descriptors aside: a game that fails for lack of
    // them still ends its box's helper when it is asked to end.
    platform::TerminationSignal::Install();
    try {
        game = new Game(GameModeGame);
        return true;
    } catch (const VantorEngine::FatalError& error) {
        Fail(error.message.c_str());
    } catch (...) {
        Fail(nullptr);
    }
    return false;
}

bool GameProgram::Step()
{
    if (!game)
        return false;
    try {
        if (ExitRequested())
            return false;
        platform::Message message;
        while (platform::MessagePump::Peek(message)) {
            platform::MessagePump::Dispatch(message);
            if (ExitRequested())
                return false;
        }
        platform::StopPoint::Reach("frame-after-messages");
        game->Frame();
        return !ExitRequested();
    } catch (const VantorEngine::FatalError& error) {
        Fail(error.message.c_str());
    } catch (...) {
        Fail(nullptr);
    }
    return false;
}

int GameProgram::End()
{
    if (!game)
        return exitCode;
    try {
        game->ShutDown();
        Game* ending = game;
        // Deletion has begun: a failure from here on must not delete it again.
        game = nullptr;
        delete ending;
        platform::TerminationSignal::Uninstall();
    } catch (const VantorEngine::FatalError& error) {
        Fail(error.message.c_str());
    } catch (...) {
        Fail(nullptr);
    }
    return exitCode;
}

bool GameProgram::ExitRequested()
{
    // A request to end (SIGTERM) ends the game as closing its window does.
    if (platform::TerminationSignal::Received())
        game->engine->RequestExit();
    return game->engine->IsExitRequested();
}

void GameProgram::Fail(const char* text)
{
    // A request to end while the game is taken apart is only recorded: the
    // game still gives back what it holds (the display's mode among them).
    DeleteGame();
    exitCode = ExitFailure;
    const std::string title = "Fatal Error";
    const std::string message = text ? std::string(text) : std::string("Unhandled exception!");
    // The box waits for the user in a helper process of its own, while this
    // one waits for the helper, with nothing left to save. A request to end
    // from now on (SIGTERM) ends both at once, with the failure's exit code:
    // ending this process alone would leave the helper, and its box, behind.
    // One recorded before is read after that is set, so that none falls
    // between the two: the program was asked to end before there was a box,
    // and none is shown.
    platform::TerminationSignal::EndAtOnce(true, ExitFailure);
    if (platform::TerminationSignal::Received())
        platform::MessageBox::Withhold(title, message);
    else
        platform::MessageBox::Show(title, message);
    platform::TerminationSignal::Uninstall();
}

void GameProgram::DeleteGame()
{
    try {
        delete game;
    } catch (...) {
        // The program is ending with its own message already.
    }
    game = nullptr;
}

} // namespace Corvalid
