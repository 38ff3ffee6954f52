/*
 * Keeps progress that points at levels this installation lacks, so that playing here doesn't erase
 * it from the profile. Fit replaces such positions in the fields with installed ones and holds the
 * values it read. Store merges the held values with what has been played, leaves the result in the
 * fields and returns the played values. Resume takes that return value, with the fields as Store
 * left them, puts the played values back and drops holds that play has caught up with. Read and
 * Write carry the positions between the flat profile fields and the Positions struct.
 */
#include "game/session/HeldProgress.h"

#include "engine/core/Log.h"
#include "game/session/LevelManager.h"
#include "game/session/ProfileFields.h"
#include "game/session/ProfileValueMend.h"

#include <algorithm>
#include <tuple>

namespace Corvalid {

// Resume relies on this to tell whether the stored saved game is the played one, so a new member
// has to be added to both lists.
bool HeldProgress::SavedGame::operator==(const SavedGame& other) const
{
    return std::tie(present, stage, level, lives, score, time) ==
           std::tie(other.present, other.stage, other.level, other.lives, other.score, other.time);
}

// The stage may equal MostCount because the finish stands one past the last stage; a level index
// must stay below it.
bool HeldProgress::IsPossiblePosition(int32_t stage, int32_t level)
{
    return stage >= 0 && stage <= LevelManager::MostCount && level >= 0 && level < LevelManager::MostCount;
}

bool HeldProgress::Holds() const
{
    return reached || selected || savedGame;
}

HeldProgress::Positions HeldProgress::Read(const ProfileFields& fields)
{
    Positions positions;
    positions.reached = Position(fields.reachedStage, fields.reachedLevel);
    positions.selected = Position(fields.selectedStage, fields.selectedLevel);
    positions.savedGame = SavedGame{fields.hasSavedGame, fields.savedStage, fields.savedLevel,
                                    fields.savedLives,   fields.savedScore, fields.savedTime};
    return positions;
}

void HeldProgress::Write(ProfileFields& fields, const Positions& positions)
{
    std::tie(fields.reachedStage, fields.reachedLevel) = positions.reached;
    std::tie(fields.selectedStage, fields.selectedLevel) = positions.selected;
    const SavedGame& saved = positions.savedGame;
    fields.hasSavedGame = saved.present;
    fields.savedStage = saved.stage;
    fields.savedLevel = saved.level;
    fields.savedLives = saved.lives;
    fields.savedScore = saved.score;
    fields.savedTime = saved.time;
}

// A present saved game beats an absent one. Two present ones compare by stage, then level, and an
// equal position is not further; lives, score and time don't count.
bool HeldProgress::IsFurther(const SavedGame& a, const SavedGame& b)
{
    return a.present != 0 && (b.present == 0 || Position(a.stage, a.level) > Position(b.stage, b.level));
}

// The stage first, then the level within it. The finish after the last stage,
// (stage count, 0), is where a completed game stands and stays.
bool HeldProgress::Clamp(const LevelManager& levels, Position& position, VantorEngine::Log* log,
                         const std::string& what)
{
    // Copies the pair, so the old values are still there for the comparison and the warning after
    // position is overwritten.
    const auto [stage, level] = position;
    const int32_t stageCount = levels.GetStageCount();
    if (levels.HasLevel(stage, level) || (stageCount > 0 && stage == stageCount && level == 0))
        return false;
    // With 5 stages and 3 levels in the last, (7, 3) becomes (4, 2). Stage and level are clamped
    // separately, and with nothing installed both become 0, which also keeps std::clamp from
    // getting an upper bound below its lower one.
    const int32_t newStage = stageCount == 0 ? 0 : std::clamp(stage, 0, stageCount - 1);
    const int32_t levelCount = stageCount == 0 ? 0 : levels.GetLevelCount(newStage);
    const int32_t newLevel = levelCount == 0 ? 0 : std::clamp(level, 0, levelCount - 1);
    position = Position(newStage, newLevel);
    // The clamped position can equal the old one, as with (0, 0) when no stage is installed; that
    // counts as no change and logs nothing.
    if (position == Position(stage, level))
        return false;
    log->Warning(what + " " + ProfileValueMend::LevelName(stage, level) + " is not installed, " +
                 ProfileValueMend::LevelName(newStage, newLevel) + " is used");
    return true;
}

bool HeldProgress::Fit(ProfileFields& fields, const LevelManager& levels, VantorEngine::Log* log,
                       const std::string& fileName)
{
    const std::string what = "Profile \"" + fileName + "\": the ";
    Positions positions = Read(fields);
    bool changed = false;
    // A position some installation has is held; one none has is damage.
    const auto fit = [&](Position& position, std::optional<Position>& held, const std::string& which) {
        // Saved before Clamp overwrites it, since the value to hold is the one the profile had.
        const Position read = position;
        if (!Clamp(levels, position, log, what + which))
            return;
        changed = true;
        if (IsPossiblePosition(read.first, read.second))
            held = read;
        else
            held.reset();
    };
    fit(positions.reached, reached, "reached level");
    fit(positions.selected, selected, "selected level");
    SavedGame& saved = positions.savedGame;
    // A saved game is dropped rather than moved to another level; its other values stay in the
    // fields, only the present mark is cleared.
    if (saved.present != 0 && !levels.HasLevel(saved.stage, saved.level)) {
        log->Warning(what + "saved game's level " + ProfileValueMend::LevelName(saved.stage, saved.level) +
                     " is not installed, saved game dropped");
        // The finish is no level a game can be saved at.
        if (IsPossiblePosition(saved.stage, saved.level) && saved.stage < LevelManager::MostCount)
            savedGame = saved;
        else
            savedGame.reset();
        saved.present = 0;
        changed = true;
    }
    Write(fields, positions);
    return changed;
}

// Changes only the fields, not the holds. The caller needs the returned values to go on with the
// run, because the fields may now name levels that aren't installed.
HeldProgress::Positions HeldProgress::Store(ProfileFields& fields) const
{
    const Positions played = Read(fields);
    Positions stored = played;
    if (reached)
        stored.reached = std::max(*reached, played.reached);
    if (selected)
        stored.selected = std::max(*selected, played.selected);
    // On equal positions the held game is stored; the played one replaces it only when strictly
    // further.
    if (savedGame && !IsFurther(played.savedGame, *savedGame))
        stored.savedGame = *savedGame;
    Write(fields, stored);
    return played;
}

void HeldProgress::Resume(ProfileFields& fields, const Positions& played)
{
    Positions run = Read(fields);
    // A copy of what Store wrote, needed because run is changed entry by entry below.
    const Positions written = run;
    // Without a hold Store changed nothing, so the field stays. If the stored value is the played
    // one, play has caught up and the hold ends; otherwise it goes on. With (7, 3) held and (2, 1)
    // played, the hold stays and the run returns to (2, 1).
    const auto resume = [](auto& held, const auto& writtenValue, const auto& playedValue, auto& runValue) {
        if (!held)
            return;
        if (writtenValue == playedValue)
            held.reset();
        else
            held = writtenValue;
        runValue = playedValue;
    };
    resume(reached, written.reached, played.reached, run.reached);
    resume(selected, written.selected, played.selected, run.selected);
    resume(savedGame, written.savedGame, played.savedGame, run.savedGame);
    Write(fields, run);
}

} // namespace Corvalid
