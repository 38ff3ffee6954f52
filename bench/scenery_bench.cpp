// The scenery's own work per frame, outside the engine's drawing:
// - the aquarium: 13 fish swimming in tank 0 of the data set at 800 x 600,
//   between its eight layers, with the GUI placing the tank's windows (and
//   the models one whole frame draws, as a counter);
// - a level: its 8 fish behind the field, the 512 plankton specks and the
//   effects' update of 40 blob shadows.
// Goal: under 1 ms of CPU per frame for each. Also the time to write the
// scenery's part of the default data set. The engine runs over the
// default scenery data set, written into a temporary folder.
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/scenery/Lighting.h"
#include "game/scenery/Plankton.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/ModelManager.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "tools/contentkit/dataset/AquariumData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

using namespace VantorEngine;
using namespace Corvalid;

namespace {

struct World {
    World()
        : folder(std::filesystem::temp_directory_path() / ("scenery_bench_" + std::to_string(std::random_device{}())))
    {
        ContentKit::WriteSceneryData(folder);
        EngineParams params{};
        params.appName = "Scenery Bench";
        params.version = 100;
        params.baseFolder = folder.string();
        params.configName = "scenery-bench";
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        engine = std::make_unique<Engine>(params);
        for (const char* name : {"r_geometry_detail", "r_environment_detail", "r_block_fragments", "r_chest_glow",
                                 "r_caustic", "r_shadows", "r_plankton", "r_particles", "r_fish"})
            engine->config->Register(name, "1", ConfigVariableType::Int, VantorEngine::ConfigVariableFlags::None,
                                     &values[variable++]);
        RandomSeed = 5;
        fish = std::make_unique<FishManager>(engine.get(), FishContext{});
    }
    ~World()
    {
        fish.reset();
        for (const char* name : {"r_geometry_detail", "r_environment_detail", "r_block_fragments", "r_chest_glow",
                                 "r_caustic", "r_shadows", "r_plankton", "r_particles", "r_fish"})
            engine->config->Unregister(name);
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    int32_t values[9] = {};
    int variable = 0;
    std::unique_ptr<FishManager> fish;
};

void BM_AquariumFishFrame(benchmark::State& state)
{
    World world;
    ContentKit::WriteAquariumData(world.folder);
    GameTools::GameSounds sounds(world.engine.get(), 0.225f, 0.9f);
    GameTools::GUIHelper helper(world.engine.get(), &sounds, "ogg");
    GUIAquariumWindow aquarium(world.engine.get(), &helper, nullptr);
    aquarium.Load(true);
    world.fish->Activate(true, &aquarium);
    // Models drawn in one whole frame: the tank's ten layers and the fish.
    world.engine->Update();
    state.counters["draw_calls"] = static_cast<double>(world.engine->modelManager->drawnModelCount);
    world.engine->timeManager->frameTime = 1.0f / 60.0f;
    // The scenery's own work: the fish, and the GUI placing the tank's windows.
    for (auto _ : state) {
        world.fish->Update();
        world.engine->guiManager->Update();
    }
    state.counters["fish"] = static_cast<double>(world.fish->GetActive().size());
    world.fish->Activate(false, nullptr);
}
BENCHMARK(BM_AquariumFishFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelSceneryFrame(benchmark::State& state)
{
    World world;
    Lighting lighting(world.engine.get(), "reef.txt");
    Effects effects(world.engine.get(), &lighting);
    Environment environment("reef.txt", "reef.ptf", world.engine.get(), &effects);
    Plankton plankton(world.engine.get(), BoundingBox(Vector3(-100, -80, 0), Vector3(100, 80, 4)));
    for (int i = 0; i < 40; ++i)
        effects.CreateShadow("effects\\shadow.jpg", "effects\\shadow_alpha.jpg",
                             BoundingBox(Vector3(i * 4.0f - 80, -2, 1), Vector3(i * 4.0f - 78, 2, 5)), i % 3);
    world.fish->ActivateInGame(true);
    world.engine->timeManager->frameTime = 1.0f / 60.0f;
    for (auto _ : state) {
        world.fish->Update();
        plankton.Update();
        effects.Update();
    }
    world.fish->ActivateInGame(false);
}
BENCHMARK(BM_LevelSceneryFrame)->Unit(benchmark::kMicrosecond);

void BM_WriteSceneryData(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("scenery_data_" + std::to_string(std::random_device{}()));
    for (auto _ : state)
        ContentKit::WriteSceneryData(folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_WriteSceneryData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
