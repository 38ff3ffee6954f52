// A language's fonts file on any bytes, read as the game reads its font
// table at start: a file the game cannot use ends the program with its fatal
// message, never a crash, a hang or a leak; a table that loads describes the
// fonts the windows ask for and no more than its bound.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "gametools/FontDescription.h"
#include "gametools/Fonts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using GameTools::Fonts;
    static FuzzServices services("fonts_fuzz");
    if (size > (1u << 18))
        return 0;
    services.Write("data/fonts_en.ini", data, size);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        int32_t defaultFont = 0;
        std::vector<GameTools::FontDescription> descriptions;
        Fonts::ReadTable(&services.log, &files, "data\\fonts_en.ini", defaultFont, descriptions);
        if (descriptions.size() < size_t(Fonts::RequiredFontCount) || descriptions.size() > size_t(Fonts::MaxFontCount))
            __builtin_trap();
    } catch (const VantorEngine::Error&) {
        // The fatal end: the message names the file.
    }
    services.log.ClearFrameMessages();
    return 0;
}
