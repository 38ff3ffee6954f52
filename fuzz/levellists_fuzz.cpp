// The level lists on any bytes, read as the game reads them at start: the
// first byte chooses the list the input replaces (the stage count or the
// first stage's levels), the rest is that file; the other comes from a good
// installation. A bad list ends the program with its fatal message, never a
// crash, a hang or a leak; a list that loads holds usable numbers.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/session/LevelManager.h"
#include "game/session/LevelResult.h"
#include "tools/contentkit/writers/LevelSeeds.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("levellists_fuzz");
    static const auto level = ContentKit::LevelSeeds();
    if (size < 1 || size > (1u << 16))
        return 0;
    const char* const lists[] = {"data/levels/stages.ini", "data/levels/stage0/levels.ini"};
    for (const auto& [name, bytes] : level)
        services.Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    services.Write(lists[data[0] % 2], data + 1, size - 1);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        Corvalid::LevelManager levels(&services.log, &files);
        for (int32_t stage = 0; stage < levels.GetStageCount(); ++stage) {
            if (levels.GetStageReferenceTime(stage) < 0)
                __builtin_trap();
            for (int32_t index = 0; index < levels.GetLevelCount(stage); ++index) {
                const Corvalid::LevelInfo& info = levels.GetLevel(stage, index);
                if (!std::isfinite(info.referenceTime) || info.referenceTime < 0.0f ||
                    info.referenceTime > Corvalid::LevelResult::LongestTime || info.rocketThreshold < 0 ||
                    info.texturePack < 0)
                    __builtin_trap();
                // As the level tally converts it.
                volatile int32_t seconds = static_cast<int32_t>(info.referenceTime);
                (void)seconds;
            }
        }
    } catch (const VantorEngine::Error&) {
        // The fatal end: the message names the list.
    }
    services.log.ClearFrameMessages();
    return 0;
}
