// contentkit_dataset OUTDIR [--pack]: writes the whole default data set into
// the installation folder OUTDIR, loose under OUTDIR/data. With --pack the
// areas marked for packing go into OUTDIR/Data/<area>.pak instead, so that
// the game reads some of its data loose and some from packs.
#include "tools/contentkit/dataset/AppData.h"
#include "tools/contentkit/dataset/AquariumData.h"
#include "tools/contentkit/dataset/BallsData.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/DataSetWriter.h"
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/dataset/HelpData.h"
#include "tools/contentkit/dataset/LevelMapData.h"
#include "tools/contentkit/dataset/InGameData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/PickupsData.h"
#include "tools/contentkit/dataset/ProfileWindowsData.h"
#include "tools/contentkit/dataset/MenuData.h"
#include "tools/contentkit/dataset/SaverData.h"
#include "tools/contentkit/dataset/ResultsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/dataset/SoundsData.h"
#include "tools/contentkit/dataset/TextsData.h"
#include "tools/contentkit/dataset/WidgetsData.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Every area of the data set: name, writer, the folder it writes and whether
// --pack packs it. Areas run in parallel, so each writes only its own files.
// ---- Areas: add each new area's Write<Area>Data here. ----
std::vector<ContentKit::DataSetArea> Areas()
{
    return {
        {"texts", ContentKit::WriteTextsData, "data", false},
        {"sounds", ContentKit::WriteSoundsData, "data/sounds", true},
        {"fonts", ContentKit::WriteFontsData, "data", false},
        {"scenery", ContentKit::WriteSceneryData, "data", false},
        {"app", ContentKit::WriteAppData, "data", false},
        {"widgets", ContentKit::WriteWidgetsData, "data/textures/interface", false},
        {"levels", ContentKit::WriteLevelsData, "data", false},
        {"aquarium", ContentKit::WriteAquariumData, "data", false},
        {"pickups", ContentKit::WritePickupsData, "data", false},
        {"profile windows", ContentKit::WriteProfileWindowsData, "data/textures/interface/mainmenu", false},
        {"menus", ContentKit::WriteMenuData, "data", false},
        {"saver", ContentKit::WriteSaverData, "data/textures/interface/aquarium", false},
        {"results", ContentKit::WriteResultsData, "data", false},
        {"help", ContentKit::WriteHelpData, "data", false},
        {"level map", ContentKit::WriteLevelMapData, "data", false},
        {"ingame", ContentKit::WriteInGameData, "data", false},
        {"bat", ContentKit::WriteBatData, "data", false},
        {"balls", ContentKit::WriteBallsData, "data", false},
    };
}
// ---- End of the areas. ----

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--pack")) {
        std::fprintf(stderr, "usage: contentkit_dataset OUTDIR [--pack]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        ContentKit::WriteDataSet(argv[1], Areas(), argc == 3);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentkit_dataset: %s\n", error.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("data set written to %s in %.1f s\n", argv[1], seconds);
    return 0;
}
