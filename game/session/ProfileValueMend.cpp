/*
 * Checks a profile's loaded values against their ranges and corrects them in place. Mend passes
 * the single numbers to ValueCheck and the two result lists to helpers of its own, then joins the
 * answers into one flag. The lists are treated differently: a latest result with an unusable time
 * is removed, while a best result stays with a substitute time.
 */
#include "game/session/ProfileValueMend.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ValueCheck.h"
#include "game/session/Profile.h"
#include "game/session/ProfileFields.h"

#include <algorithm>
#include <cstdint>

namespace Corvalid {

bool ProfileValueMend::Mend(ProfileFields& fields, VantorEngine::Log* log, const std::string& fileName)
{
    using VantorEngine::ValueCheck;
    const std::string what = "Profile \"" + fileName + "\": ";
    ProfileSettings& settings = fields.settings;
    // Every check runs, so that each value put right is said.
    bool mended = false;
    // Each check has already run by the time note receives its answer. Joining the calls
    // themselves with || would stop at the first value put right and leave the rest unchecked.
    const auto note = [&mended](bool changed) { mended = changed || mended; };
    note(ValueCheck::Float(settings.soundVolume, 0.0f, 1.0f, Profile::DefaultSoundVolume, log, what + "sound volume"));
    note(ValueCheck::Float(settings.musicVolume, 0.0f, 1.0f, Profile::DefaultMusicVolume, log, what + "music volume"));
    note(ValueCheck::Float(settings.batSpeed, 0.0f, 1.0f, Profile::DefaultBatSpeed, log, what + "bat speed"));
    note(ValueCheck::Float(settings.saverMusicVolume, 0.0f, 1.0f, Profile::DefaultMusicVolume, log,
                           what + "screensaver music volume"));
    note(ValueCheck::Int(settings.aquariumIndex, 0, 4, log, what + "screensaver aquarium"));
    // A rule beyond the five would let no input end the screensaver.
    note(ValueCheck::Choice(settings.exitMode, 0, 4, Profile::DefaultExitMode, log, what + "screensaver exit rule"));
    note(ValueCheck::Int(fields.difficulty, 0, 2, log, what + "difficulty"));
    note(ValueCheck::Float(fields.totalTime, 0.0f, Profile::LongestTotalTime, 0.0f, log, what + "total play time"));
    note(DropUnusableResults(fields.lastResults, "latest", log, fileName));
    note(KeepCountersOfUnusableTimes(fields.bestResults, log, fileName));
    // Without a saved game these fields are neither checked nor reported. With one, at least one
    // life is required, while score and time may be zero.
    if (fields.hasSavedGame != 0) {
        note(ValueCheck::Int(fields.savedLives, 1, Profile::MostSavedLives, log, what + "saved game's lives"));
        note(ValueCheck::Int(fields.savedScore, 0, INT32_MAX, log, what + "saved game's score"));
        note(ValueCheck::Float(fields.savedTime, 0.0f, Profile::LongestTotalTime, 0.0f, log,
                               what + "saved game's time"));
    }
    return mended;
}

std::string ProfileValueMend::LevelName(int32_t stage, int32_t level)
{
    return std::to_string(stage) + "." + std::to_string(level);
}

// Holds the part of the sentence both helpers share; each adds what it did with the result.
std::string ProfileValueMend::UnusableTimeWarning(const char* which, const LevelResult& result,
                                                  const std::string& fileName)
{
    return "Profile \"" + fileName + "\": the " + which + " result of level " + LevelName(result.stage, result.level) +
           " has the time " + VantorEngine::FloatToString(result.time, 2) + ", which no level can take";
}

// Removes the unusable entries and keeps the others in their order. Something was dropped exactly
// when the size has changed, so an empty list gives false.
bool ProfileValueMend::DropUnusableResults(std::vector<LevelResult>& results, const char* which, VantorEngine::Log* log,
                                           const std::string& fileName)
{
    const size_t before = results.size();
    const auto unusable = [&](const LevelResult& result) {
        if (LevelResult::IsUsableTime(result.time))
            return false;
        if (log)
            log->Warning(UnusableTimeWarning(which, result, fileName) + "; it is dropped");
        return true;
    };
    results.erase(std::remove_if(results.begin(), results.end(), unusable), results.end());
    return results.size() != before;
}

bool ProfileValueMend::KeepCountersOfUnusableTimes(std::vector<LevelResult>& results, VantorEngine::Log* log,
                                                   const std::string& fileName)
{
    bool kept = false;
    for (LevelResult& result : results) {
        if (LevelResult::IsUsableTime(result.time))
            continue;
        if (log)
            log->Warning(UnusableTimeWarning("best", result, fileName) + "; its counters are kept with the time " +
                         VantorEngine::FloatToString(LevelResult::LongestTime, 2) + ", which any play beats");
        // Only the time is replaced, so the entry and its other values survive. Removing it, as is
        // done with latest results, would lose the counters too.
        result.time = LevelResult::LongestTime;
        kept = true;
    }
    return kept;
}

} // namespace Corvalid
