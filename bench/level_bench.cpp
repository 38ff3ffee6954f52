// A level of 300 blocks (two layers of bricks, five swaying in front)
// with the lagoon environment and its plants, blob shadows, plankton and
// the 8 fish behind the field, at 800 x 600, built from the default data set
// written into a temporary folder:
// - BM_LevelBuild: the time to build the level (goal: under 0.5 s);
// - BM_LevelRulesFrame: the level's own work per frame, its rules and every
//   part they move, and the fish (goal: under 4 ms of CPU per frame);
// - BM_LevelWholeFrame: a whole frame of the engine with the level, with the
//   models drawn and the OpenGL state calls made per frame as counters. On
//   a software rasteriser its time is mostly the rasteriser's.
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/scenery/FishManager.h"
#include "game/session/LevelInfo.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/graphics/GraphicsDevice.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

using namespace VantorEngine;
using namespace Corvalid;

namespace {

// Two layers of bricks (150 and 145) and five swaying in front: 300 blocks.
std::string BenchLevelSource()
{
    std::string source = "field basic.fld\nenvironment lagoon.txt\nplants lagoon.ptf\nlighting lagoon.txt\n"
                         "texture_pack 0\nrocket_threshold 0\nreference_time 100\nframes 5\nspeed 0.5\n\n"
                         "legend B brick_blue\nlegend G brick_green\n";
    for (int layer = 0; layer < 2; ++layer) {
        source += "grid -55 95 11 7 " + std::to_string(layer * 4) + "\n";
        for (int row = 0; row < 14; ++row)
            source += row < 13     ? std::string(row % 2 ? "GGGGGGGGGGG\n" : "BBBBBBBBBBB\n")
                      : layer == 0 ? std::string("..BBBBBBB..\n")
                                   : std::string("....BB.....\n");
        source += "end\n";
    }
    for (int x = -40; x <= 40; x += 20)
        source += "block brick_red " + std::to_string(x) + " 2 0 path=0,0,0;10,0,0;0,0,0;-10,0,0;0,0,0\n";
    return source;
}

struct World {
    World() : folder(std::filesystem::temp_directory_path() / ("level_bench_" + std::to_string(std::random_device{}())))
    {
        ContentKit::WriteSceneryData(folder);
        ContentKit::WriteLevelsData(folder);
        // The bench level, with the shared tables of its own.
        const std::filesystem::path source = folder / "bench_level.txt";
        std::ofstream(source) << BenchLevelSource();
        ContentKit::LevelCompiler compiler;
        compiler.defaultTextures = {{"brick_blue", "blue.jpg"}, {"brick_green", "green.jpg"}, {"brick_red", "red.jpg"}};
        const ContentKit::LevelMapData map = compiler.Add(ContentKit::LevelSourceReader::ReadFile(source.string()));
        const std::filesystem::path levels = folder / "data" / "levels";
        if (!ContentKit::LevelMapWriter::Write((levels / "bench.map").string(), map) ||
            !ContentKit::LevelTablesWriter::Write((levels / "floats.flt").string(),
                                                  (levels / "animations.lan").string(), compiler.Tables()))
            throw std::runtime_error("the bench level could not be written");

        EngineParams params{};
        params.appName = "Level Bench";
        params.version = 100;
        params.baseFolder = folder.string();
        params.configName = "level-bench";
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        engine = std::make_unique<Engine>(params);
        for (const char* name : Variables)
            engine->config->Register(name, "1", ConfigVariableType::Int, ConfigVariableFlags::None,
                                     &values[variable++]);
        RandomSeed = 5;
        fish = std::make_unique<FishManager>(engine.get(), FishContext{});

        info.stage = 1;
        info.level = 2;
        info.fieldFile = "basic.fld";
        info.environmentName = "lagoon.txt";
        info.plantsFile = "lagoon.ptf";
        info.lightingFile = "lagoon.txt";
        info.mapPath = "data\\levels\\bench.map";
        info.referenceTime = 100.0f;
    }
    ~World()
    {
        fish.reset();
        for (const char* name : Variables)
            engine->config->Unregister(name);
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<GameLogic> Build()
    {
        return std::make_unique<GameLogic>(engine.get(), nullptr, fish.get(), 1, info, 4, 0);
    }

    static constexpr const char* Variables[9] = {
        "r_geometry_detail", "r_environment_detail", "r_block_fragments", "r_chest_glow", "r_caustic",
        "r_shadows",         "r_plankton",           "r_particles",       "r_fish"};
    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    int32_t values[9] = {};
    int variable = 0;
    std::unique_ptr<FishManager> fish;
    LevelInfo info;
};

void BM_LevelBuild(benchmark::State& state)
{
    World world;
    size_t blocks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<GameLogic> level = world.Build();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        blocks = level->geometry->blocks.size();
    }
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LevelRulesFrame(benchmark::State& state)
{
    World world;
    std::unique_ptr<GameLogic> level = world.Build();
    // Every block has appeared.
    for (int i = 0; i < 60; ++i) {
        world.engine->timeManager->frameTime = 1.0f / 30.0f;
        level->Update();
    }
    world.engine->timeManager->frameTime = 1.0f / 60.0f;
    for (auto _ : state) {
        level->Update();
        world.fish->Update();
    }
    state.counters["blocks"] = double(level->geometry->blocks.size());
}
BENCHMARK(BM_LevelRulesFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelWholeFrame(benchmark::State& state)
{
    World world;
    std::unique_ptr<GameLogic> level = world.Build();
    for (int i = 0; i < 60; ++i) {
        world.engine->timeManager->frameTime = 1.0f / 30.0f;
        level->Update();
        world.engine->Update();
    }
    uint64_t stateCalls = 0;
    uint64_t drawn = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = world.engine->renderSystem->device->StateCallCount();
        level->Update();
        world.fish->Update();
        world.engine->Update();
        stateCalls += world.engine->renderSystem->device->StateCallCount() - before;
        drawn += world.engine->modelManager->drawnModelCount;
        ++frames;
    }
    state.counters["models_drawn_per_frame"] = double(drawn) / double(frames);
    state.counters["gl_state_calls_per_frame"] = double(stateCalls) / double(frames);
}
BENCHMARK(BM_LevelWholeFrame)->Unit(benchmark::kMillisecond);

} // namespace
