// A block description on any bytes, read as the level loader reads the
// description of a type the map uses: the first byte chooses the kind (and
// with its high bit whether fragments are on), the rest is the file. A bad
// description is refused with a file error, which the loader turns into the
// level error, never a crash, a hang or a leak; one that loads holds counts
// within their bounds. What the level then makes of the counts goes through
// the engine's memory manager as the game's does: one picture per texture
// frame (the texture and its opacity), all held at once, so a count that
// would take every slot of the manager ends the run with its fatal error;
// and the chests' treasures summed over a level full of them.
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzServices.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/LevelMap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("blockdescriptions_fuzz");
    if (size < 1 || size > (1u << 16))
        return 0;
    const auto kind = static_cast<Corvalid::BlockKind>((data[0] & 0x7F) % Corvalid::KindCount);
    const bool fragmentsSwitch = (data[0] & 0x80) != 0;
    services.Write("data/blocks/" + Corvalid::BlockDescription::KindFolder(kind) + "/fuzzed.ini", data + 1, size - 1);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    Corvalid::BlockDescription description;
    try {
        description.Load(&files, "fuzzed", kind, fragmentsSwitch);
    } catch (const VantorEngine::FileError&) {
        // Refused: the level-error window.
        services.log.ClearFrameMessages();
        return 0;
    }
    if (description.fragmentCount < 0 || description.fragmentCount > Corvalid::BlockDescription::MaxFragmentCount ||
        description.particleSystems.size() > size_t(Corvalid::BlockDescription::MaxParticleSystems) ||
        description.textureFrames < 0 || description.textureFrames > Corvalid::BlockDescription::MaxTextureFrames ||
        (!fragmentsSwitch && (description.fragments || description.fragmentCount != 0)))
        __builtin_trap();

    std::vector<std::unique_ptr<VantorEngine::Image>> frames;
    for (int32_t frame = 0; frame < 2 * description.textureFrames; ++frame) {
        frames.push_back(std::make_unique<VantorEngine::Image>());
        frames.back()->Create(&services.log, &services.memory, 4, 4, 32, false);
    }
    frames.clear();

    if (kind == Corvalid::KindChest) {
        int32_t treasures = 0;
        for (uint32_t chest = 0; chest < Corvalid::LevelMap::MaxBlocks; ++chest)
            treasures += description.chestValues[1] + description.chestValues[2] + description.chestValues[3];
        if (treasures < 0)
            __builtin_trap();
    }
    services.log.ClearFrameMessages();
    return 0;
}
