// A level's own files on any bytes, read as the level loader reads them: the
// first byte chooses the file the input replaces (the shared floats or
// animations, the map, a block description or the field), the rest is that
// file; the others come from a small good level written by the content kit.
// A bad level is refused with the level error, never a crash, a hang or a
// leak; the paths of a level that loads are finite.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/playfield/FieldFile.h"
#include "game/playfield/LevelFiles.h"
#include "tools/contentkit/writers/LevelSeeds.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("levelfiles_fuzz");
    static const auto level = ContentKit::LevelSeeds();
    if (size < 1 || size > (1u << 18))
        return 0;
    static const std::string replaced[] = {
        "data/levels/floats.flt",       "data/levels/animations.lan",        "data/levels/stage0/level0.map",
        "data/blocks/bricks/brick.ini", "data/blocks/bricks/brick_hard.ini", "data/fields/basic.fld"};
    // The good level is written at the first input; each later input puts
    // back the file the one before replaced, so every input meets the good
    // files but one.
    static const std::string* restore = nullptr;
    for (const auto& [name, bytes] : level)
        if (!restore || name == *restore)
            services.Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    restore = &replaced[data[0] % 6];
    services.Write(*restore, data + 1, size - 1);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        Corvalid::LevelFiles loaded(&services.log, &files);
        loaded.Load("data\\levels\\stage0\\level0.map", (data[0] & 0x80) != 0);
        // A level that loads puts every block somewhere.
        for (const auto& path : loaded.keyframes)
            for (const Corvalid::PathKeyframe& key : path)
                for (float value : {key.position.x, key.position.y, key.position.z, key.rotation.x, key.rotation.y,
                                    key.rotation.z, key.rotation.w})
                    if (!std::isfinite(value))
                        __builtin_trap();
    } catch (const VantorEngine::Error&) {
        // Refused: the level-error window.
    }
    try {
        Corvalid::FieldFile field;
        field.Read(&files, "data\\fields\\basic.fld");
    } catch (const VantorEngine::Error&) {}
    services.log.ClearFrameMessages();
    return 0;
}
