#pragma once
// The run still open when the game shuts down, and what is kept of it. The
// task runner answers for the game; a test answers in its place to show the
// order of the steps and a save that fails.
namespace Corvalid {

class OpenRun {
public:
    virtual ~OpenRun() = default;

    // Keeps the run of a level still open: its start becomes the saved game
    // (played, paused, or under a level-, stage- or game-complete window); a
    // lost game leaves none. A final score not yet in the high-score table
    // (game over, game complete) goes in.
    void Keep();

    // Tasks still queued belong to a game that is ending: none of them may
    // change the level before it is stored.
    virtual void DropPendingTasks() = 0;
    virtual bool IsLevelOpen() const = 0;
    // The last life is lost: the game-over text or the run-out into it.
    virtual bool IsGameLost() const = 0;
    virtual bool IsGameCompleteShown() const = 0;
    // The active profile keeps no saved game.
    virtual void DropSavedGame() = 0;
    // The open level's running score goes into the high-score table.
    virtual void AddFinalScore() = 0;
    // Stores the open level as the active profile's saved game.
    virtual void SaveOpenLevel() = 0;
};

} // namespace Corvalid
