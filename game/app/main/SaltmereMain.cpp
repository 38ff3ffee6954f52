// Entry point of the game program: the message loop, which dispatches every
// pending window message and otherwise runs one frame of the game, until the
// engine has been asked to exit. The shut-down save runs while the game is
// still whole, then the game is taken apart. A normal end returns 0; a fatal
// error ends the program with a message box and returns 1.
#include "engine/Engine.h"
#include "engine/core/FatalError.h"
#include "engine/core/StringUtils.h"
#include "game/app/Game.h"

#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"

#include <exception>

namespace {

void DeleteGame(Corvalid::Game*& game)
{
    try {
        delete game;
    } catch (...) {
        // The program is ending with its own message already.
    }
    game = nullptr;
}

} // namespace

int main()
{
    // Under the screensaver's extension this file is not the game.
    if (VantorEngine::ToLowerCopy(VantorEngine::GetExtension(VantorEngine::GetExecutableName())) == "scr")
        return 0;

    Corvalid::Game* game = nullptr;
    try {
        game = new Corvalid::Game(Corvalid::GameModeGame);
        for (;;) {
            platform::Message message;
            if (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            else
                game->Frame();
            if (game->engine->IsExitRequested())
                break;
        }
        game->ShutDown();
        Corvalid::Game* ending = game;
        // Deletion has begun: a failure from here on must not delete it again.
        game = nullptr;
        delete ending;
    } catch (const VantorEngine::FatalError& error) {
        DeleteGame(game);
        platform::MessageBox::Show("Fatal Error", error.message);
        return 1;
    } catch (...) {
        DeleteGame(game);
        platform::MessageBox::Show("Fatal Error", "Unhandled exception!");
        return 1;
    }
    return 0;
}
