#pragma once
// The game program from its start to its end, as the entry point runs it:
// the game object made in game mode, then the message loop (every pending
// window message dispatched, otherwise one frame of the game) until the
// engine has been asked to exit, then the shut-down save while the game is
// still whole and the game taken apart. A request to end (SIGTERM) is recorded
// by the program from its start on and ends the game as closing its window
// does, with the save. A normal end gives the exit code 0; a fatal error ends
// the program with a message box and the exit code 1, also when the program is
// asked to end (SIGTERM) while the box is up: the box's helper process then
// ends with it. Asked before the box is up (while the game loads, or while it
// is taken apart after the failure), the program shows no box and ends with 1.
//
// The steps are separate so that a test can run the program frame by frame
// and look at each screen in between; Run is the whole program.
namespace Corvalid {

class Game;

class GameProgram {
public:
    static constexpr int ExitNormal = 0;
    static constexpr int ExitFailure = 1;

    GameProgram() = default;
    // A game still running is taken apart without its shut-down save.
    virtual ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // Start, frames until the end, End: the exit code.
    int Run();

    // Makes the game (the logos, the loading screen and the loader run
    // here). False when it failed: the failure has been shown.
    bool Start();
    // Dispatches the pending window messages, then runs one frame. False once
    // the game is to end: asked to exit (after a message or after the frame)
    // or failed.
    bool Step();
    // Shuts the game down and takes it apart; the exit code.
    int End();

    // The running game; null before Start and after End or a failure.
    Game* game = nullptr;
    int exitCode = ExitNormal;

private:
    // Takes the game apart after a failure and shows what went wrong.
    void Fail(const char* text);
    // The engine was asked to exit, or the program to end (then the engine is
    // asked to exit as well).
    bool ExitRequested();
    void DeleteGame();
};

} // namespace Corvalid
