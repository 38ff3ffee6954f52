#include "game/app/OpenRun.h"

namespace Corvalid {

void OpenRun::Keep()
{
    if (!IsLevelOpen())
        return;
    if (IsGameLost()) {
        // A lost game leaves no saved game behind, not even the one it was
        // continued from; its score still goes into the table.
        DropSavedGame();
        AddFinalScore();
        return;
    }
    // Played, paused or ended with a result window open: the level's start
    // with the session from before it, so that the run goes on next time.
    SaveOpenLevel();
    if (IsGameCompleteShown())
        AddFinalScore();
}

} // namespace Corvalid
