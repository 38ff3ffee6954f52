// A block description on any bytes, read as the level loader reads the
// description of a type the map uses: the first byte chooses the kind (and
// with its high bit whether fragments are on), the rest is the file. A bad
// description is refused with a file error, which the loader turns into the
// level error, never a crash, a hang or a leak; one that loads holds counts
// within their bounds.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/playfield/BlockDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("blockdescriptions_fuzz");
    if (size < 1 || size > (1u << 16))
        return 0;
    const auto kind = static_cast<Corvalid::BlockKind>((data[0] & 0x7F) % Corvalid::KindCount);
    const bool fragmentsSwitch = (data[0] & 0x80) != 0;
    services.Write("data/blocks/" + Corvalid::BlockDescription::KindFolder(kind) + "/fuzzed.ini", data + 1, size - 1);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        Corvalid::BlockDescription description;
        description.Load(&files, "fuzzed", kind, fragmentsSwitch);
        if (description.fragmentCount < 0 || description.fragmentCount > Corvalid::BlockDescription::MaxFragmentCount ||
            description.particleSystems.size() > size_t(Corvalid::BlockDescription::MaxParticleSystems) ||
            (!fragmentsSwitch && (description.fragments || description.fragmentCount != 0)))
            __builtin_trap();
    } catch (const VantorEngine::Error&) {
        // Refused: the level-error window.
    }
    services.log.ClearFrameMessages();
    return 0;
}
