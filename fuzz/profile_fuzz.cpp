// A player's profile on any bytes, read as the game reads it when the
// profile list loads: a bad file must be refused with the profile's plain
// Error, never crash, hang or leak, and a file that loads holds no number
// outside its range.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/session/LevelResult.h"
#include "game/session/Profile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool InRange(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("profile_fuzz");
    if (size > (1u << 18))
        return 0;
    services.Write("usersdata/profiles/fuzz.prf", data, size);
    // The folder holds no packs: one file manager serves every input.
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        Corvalid::Profile profile(&services.log, &files, std::string("fuzz.prf"), services.folder);
        const Corvalid::ProfileSettings& settings = profile.settings;
        if (!InRange(settings.soundVolume, 0.0f, 1.0f) || !InRange(settings.musicVolume, 0.0f, 1.0f) ||
            !InRange(settings.batSpeed, 0.0f, 1.0f) || !InRange(settings.saverMusicVolume, 0.0f, 1.0f) ||
            !InRange(profile.totalTime, 0.0f, Corvalid::Profile::LongestTotalTime))
            __builtin_trap();
        for (const auto* results : {&profile.lastResults, &profile.bestResults})
            for (const Corvalid::LevelResult& result : *results) {
                if (!Corvalid::LevelResult::IsUsableTime(result.time))
                    __builtin_trap();
                if (!std::isfinite(profile.GetStageTime(result.stage)))
                    __builtin_trap();
                profile.GetStageCounter0(result.stage);
                profile.GetStageCounter1(result.stage);
            }
        if (profile.hasSavedGame != 0 &&
            (profile.savedLives < 1 || profile.savedScore < 0 || !InRange(profile.savedTime, 0.0f, 1.0e8f)))
            __builtin_trap();
    } catch (const VantorEngine::Error&) {
        // Refused: logged, the profile is not listed.
    }
    services.log.ClearFrameMessages();
    return 0;
}
