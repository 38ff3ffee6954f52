// The menus' level map "data\maps\base.mpf" on any bytes, read as the
// start-game window reads it before it builds the map: a damaged file, too
// many elements or an element of unknown kind leave the map without
// elements, never a crash, a hang or a leak.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIStartGameWindow.h"
#include "gametools/CheckedFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Corvalid::GUIStartGameWindow;
    static FuzzServices services("mapfile_fuzz");
    if (size > (1u << 16))
        return 0;
    services.Write("data/maps/base.mpf", data, size);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    GameTools::CheckedFile mapFile(&files, GUIStartGameWindow::MapMagic, GUIStartGameWindow::MapVersion);
    std::vector<GUIStartGameWindow::MapRecord> records;
    try {
        mapFile.Open(0, GUIStartGameWindow::MapFile);
        records = GUIStartGameWindow::ReadMapRecords(mapFile);
        mapFile.Close();
    } catch (const VantorEngine::Error&) {
        mapFile.Close();
        records.clear();
    }
    if (records.size() > GUIStartGameWindow::MaxElements)
        records.clear();
    for (const GUIStartGameWindow::MapRecord& record : records) {
        if (Corvalid::GUIMapElement::KindOf(record.name) == Corvalid::MapElementUnknown) {
            records.clear();
            break;
        }
    }
    services.log.ClearFrameMessages();
    return 0;
}
