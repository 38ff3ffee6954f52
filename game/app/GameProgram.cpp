#include "game/app/GameProgram.h"

#include "engine/Engine.h"
#include "engine/core/FatalError.h"
#include "game/app/Game.h"

#include "platform/process/ChildProcesses.h"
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
    // Set aside from the start: a game that fails for lack of descriptors
    // still ends its box's helper when it is asked to end.
    platform::ChildProcesses::KeepDescriptorsInReserve();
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
        platform::Message message;
        while (platform::MessagePump::Peek(message)) {
            platform::MessagePump::Dispatch(message);
            if (game->engine->IsExitRequested())
                return false;
        }
        game->Frame();
        return !game->engine->IsExitRequested();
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
    } catch (const VantorEngine::FatalError& error) {
        Fail(error.message.c_str());
    } catch (...) {
        Fail(nullptr);
    }
    return exitCode;
}

void GameProgram::Fail(const char* text)
{
    DeleteGame();
    exitCode = ExitFailure;
    // The box waits for the user in a helper process of its own, while this
    // one waits for the helper, with nothing left to save. A request to end
    // meanwhile (SIGTERM) ends both at once, with the failure's exit code:
    // ending this process alone would leave the helper, and its box, behind.
    // The request is taken so from before the helper starts to after it has
    // ended; the flag goes first, so that none is only recorded.
    platform::TerminationSignal::EndAtOnce(true, ExitFailure);
    platform::TerminationSignal::Install();
    platform::MessageBox::Show("Fatal Error", text ? std::string(text) : std::string("Unhandled exception!"));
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
