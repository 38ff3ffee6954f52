// The balls' collision work of one frame: 8 balls in a level of 300 blocks
// (a third of them colliding by their 12-triangle meshes, the rest by their
// boxes), a field closed on three sides, the bat and a barrier stage. The
// sweep is the collision world's fill, every ball's sweeps and the clearing;
// the whole frame adds the speed rule and the balls' own placing.
// Goal: under 0.5 ms of CPU for the sweep.
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/MineManager.h"
#include "game/playfield/Physics.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace VantorEngine;
using namespace Corvalid;

namespace {

// A small playfield built by hand: the parts point at one another through raw pointers, and
// collaborators the bench does not need are passed as null. The constructor therefore builds each
// part after those it refers to, and the destructor takes them down explicitly, with the engine
// last.
struct Level {
    Level()
        : folder(std::filesystem::temp_directory_path() / ("collision_bench_" + std::to_string(std::random_device{}())))
    {
        // The field file has to be on disk before GameField is made, since it is asked for by name
        // alone and the engine's base folder is this temporary one.
        std::filesystem::create_directories(folder / "data" / "fields");
        std::ofstream(folder / "data" / "fields" / "bench.fld", std::ios::binary)
            << ContentKit::FieldWriter::Build({{Vector3(-90, -90, 0), Vector3(-80, 100, 10)},
                                               {Vector3(80, -90, 0), Vector3(90, 100, 10)},
                                               {Vector3(-90, 100, 0), Vector3(90, 110, 10)}});
        EngineParams params{};
        params.appName = "Collision Bench";
        params.version = 100;
        params.baseFolder = folder.string();
        params.configName = "collision-bench";
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        engine = std::make_unique<Engine>(params);
        // The seed is set before the first RandomRange draw, so the balls' starts and headings do
        // not depend on the random folder name.
        RandomSeed = 5;

        ShaderDescriptor descriptor;
        // One 8 by 3 box serves all 300 blocks, so no block may delete it; the destructor does
        // that once the geometry is gone.
        brick = engine->modelManager->CreateBox(descriptor, Vector3(-4, -1.5f, 0), Vector3(4, 1.5f, 3));
        geometry = std::make_unique<GameGeometry>(nullptr, engine.get(), nullptr, nullptr);
        BlockDescription unbreakable;
        unbreakable.kind = KindBrick;
        unbreakable.name = "bench";
        unbreakable.hitPoints = 0;
        // 15 columns of 20 rows, 2 units apart sideways and 1.5 lengthways.
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 15; ++column) {
                BlockSetup setup;
                setup.engine = engine.get();
                setup.geometry = geometry.get();
                setup.model = brick;
                // Each row of 15 columns has exactly 5 that pass the test (row 0: columns 0, 3, 6,
                // 9 and 12), which gives 100 blocks an inner model and leaves 200 without.
                setup.innerModel = (row + column) % 3 == 0 ? brick : nullptr;
                // Block centres run from -70 to 70 across and from 5 to 90.5 upwards. With the
                // box's own size they reach 74 and 92, which stays inside the side walls at 80 and
                // the top wall at 100.
                setup.mapPosition = Vector3(-70.0f + 10.0f * column, 5.0f + 4.5f * row, 0.0f);
                // Three equal keyframes without offset or turn keep the block in its place.
                setup.keyframes.assign(3, PathKeyframe{Vector3(), Quaternion(0, 0, 0, 1)});
                geometry->CreateBlock(0, unbreakable, setup)->Appear();
            }

        field = std::make_unique<GameField>(engine.get(), "bench.fld");
        barrier = std::make_unique<Barrier>(engine.get(), nullptr, nullptr);
        // The barrier's own model is set aside, not deleted, because it must be back in its slot
        // when the barrier is destroyed.
        ownStage = barrier->stageModels[0];
        barrier->stageModels[0] =
            engine->modelManager->CreateBox(descriptor, Vector3(-80, -82, 0), Vector3(80, -80, 2));
        barrier->stageCount = 1;
        bat = std::make_unique<Bat>(engine.get(), nullptr, barrier.get(), nullptr);
        ownHead = bat->headModel;
        ownBody = bat->bodyModel;
        // The head spans y -78 to -76 and rests on the body, which rests on the barrier box whose
        // top is at -80, so the three stack without overlapping.
        bat->headModel = engine->modelManager->CreateBox(descriptor, Vector3(-8, -78, 0), Vector3(8, -76, 3));
        bat->bodyModel = engine->modelManager->CreateBox(descriptor, Vector3(-6, -80, 0), Vector3(6, -78, 3));
        mines = std::make_unique<MineManager>(engine.get(), nullptr, nullptr, nullptr, barrier.get());
        balls = std::make_unique<BallManager>(geometry.get(), engine.get(), nullptr, field.get(), mines.get(),
                                              bat.get(), barrier.get(), nullptr, nullptr, 2, 5);
        // The frame time is fixed by hand because the benchmarks never run the engine's own
        // update.
        engine->timeManager->frameTime = 1.0f / 60.0f;
    }

    ~Level()
    {
        balls.reset();
        mines.reset();
        // The bench's boxes go while the model manager still lives and before the saved pointers
        // overwrite the only references to them.
        engine->modelManager->DeleteModel(bat->headModel);
        engine->modelManager->DeleteModel(bat->bodyModel);
        // The owners free their own models.
        bat->headModel = ownHead;
        bat->bodyModel = ownBody;
        bat.reset();
        engine->modelManager->DeleteModel(barrier->stageModels[0]);
        barrier->stageModels[0] = ownStage;
        barrier.reset();
        field.reset();
        geometry.reset();
        engine->modelManager->DeleteModel(brick);
        engine.reset();
        // With an error code, a failed removal is ignored and does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Eight balls in play, the missing ones thrown up from under the blocks.
    void KeepEightBalls()
    {
        while (balls->GetBallCount() < 8) {
            Ball* ball = balls->AddBall(0);
            // A ball still tied to the bat would not be in free flight.
            ball->heldBat = nullptr;
            ball->position = Vector2(RandomRange(-70, 70), RandomRange(-60, -10));
            // Between 0.3 and 2.8 radians the sine stays above 0.29, so each new ball sets off
            // upwards, with a direction of length 1.
            const float heading = RandomRange(0.3f, 2.8f);
            ball->direction = Vector2(std::cos(heading), std::sin(heading));
        }
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    Model* brick = nullptr;
    std::unique_ptr<GameGeometry> geometry;
    std::unique_ptr<GameField> field;
    std::unique_ptr<Barrier> barrier;
    std::unique_ptr<Bat> bat;
    // These three hold the barrier's and the bat's own models while the bench's boxes stand in for
    // them.
    Model* ownStage = nullptr;
    Model* ownHead = nullptr;
    Model* ownBody = nullptr;
    std::unique_ptr<MineManager> mines;
    std::unique_ptr<BallManager> balls;
};

void BM_CollisionSweep(benchmark::State& state)
{
    Level level;
    std::vector<int32_t> excluded;
    // Reserved outside the loop, so that the list need not allocate during the timed part while it
    // stays within 64 entries.
    excluded.reserve(64);
    int64_t touches = 0;
    // One whole frame first: the sweeps use its time factor.
    level.KeepEightBalls();
    level.balls->Update(5, 1.0f);
    for (auto _ : state) {
        // Refilling is kept off the clock; only the fill, the sweeps and the clearing are timed.
        state.PauseTiming();
        level.KeepEightBalls();
        state.ResumeTiming();
        level.balls->BuildCollisionWorld();
        // The list is reset once per frame to the bat's body alone, then handed to every ball's
        // sweeps in turn.
        excluded.assign(1, BallManager::BatBodyId);
        // A ball is swept again as long as MoveBall returns true, up to the cap. Results of true,
        // true, false count two touches; a ball that meets nothing costs one sweep and counts
        // none.
        for (Ball* ball : level.balls->GetActiveBalls())
            for (int32_t pass = 0; pass < BallManager::MaxSweepsPerFrame && level.balls->MoveBall(ball, excluded);
                 ++pass)
                ++touches;
        level.balls->GetPhysics()->ClearObjects();
        state.PauseTiming();
        for (Ball* ball : level.balls->GetActiveBalls())
            ball->Move(1.0f);
        // Going from the last index down keeps the indices still to be visited valid after a
        // removal. The limit of -85 lies below the barrier's underside at -82, and the next pass
        // replaces the lost balls.
        for (int32_t i = level.balls->GetBallCount() - 1; i >= 0; --i)
            if (level.balls->GetActiveBalls()[i]->position.y < -85.0f)
                level.balls->RemoveBall(i);
        state.ResumeTiming();
    }
    state.counters["touches_per_frame"] = static_cast<double>(touches) / static_cast<double>(state.iterations());
    state.counters["worst_triangles"] = BallManager::WorstCollisionLoad(*level.geometry);
}
BENCHMARK(BM_CollisionSweep)->Unit(benchmark::kMicrosecond);

// Unlike in the sweep benchmark, the refill is timed here; with eight balls still in play it is
// only a count check.
void BM_BallFrame(benchmark::State& state)
{
    Level level;
    for (auto _ : state) {
        level.KeepEightBalls();
        level.balls->Update(5, 1.0f);
    }
}
BENCHMARK(BM_BallFrame)->Unit(benchmark::kMicrosecond);

} // namespace
