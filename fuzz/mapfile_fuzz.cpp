// The menus' level map "data\maps\base.mpf" on any bytes, read as the
// start-game window reads it before it builds the map: a damaged file, too
// many elements or an element of unknown kind leave the map without
// elements, never a crash, a hang or a leak.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/playfield/LevelMapFile.h"
#include "gametools/CheckedFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Corvalid::LevelMapFile;
    static FuzzServices services("mapfile_fuzz");
    if (size > (1u << 16))
        return 0;
    services.Write("data/maps/base.mpf", data, size);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    GameTools::CheckedFile mapFile(&files, LevelMapFile::Magic, LevelMapFile::Version);
    LevelMapFile map;
    try {
        map.Read(mapFile, LevelMapFile::Path, Corvalid::GUIStartGameWindow::MaxElements);
    } catch (const VantorEngine::Error&) {
        map.elements.clear();
    }
    services.log.ClearFrameMessages();
    return 0;
}
