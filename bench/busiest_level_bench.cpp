// Level 1-1 and the busiest level of the default data set played in the
// game program itself, at 800 x 600 in a window, at each graphics preset
// (low, medium, high) and with every effect off, all in one run. For each
// setting the game object starts anew over the build's installation folder
// with a fresh user folder whose settings file holds the preset as the game
// program's first start leaves it (bench/PresetSettings.h), so that the
// device and the textures are made as the player's game makes them; then a
// profile, a new game started at the level through the task queue, and a
// player that keeps the bat under the lowest falling ball and launches every
// ball resting on it, its mouse moved and clicked through the input seam.
// Frames run on the real clock, as in the game.
//
// The busiest level is chosen when the benchmark starts, from the level
// lists the data set installs: the level whose map has the most blocks,
// where a block that moves along a path counts twice.
//
// - BM_LevelFrameDrawn/<level>/<setting>: frames drawn by the driver (Mesa's
//   software rasteriser under Xvfb): frames per second; the processor time
//   of the whole process (every thread, the rasteriser's among them) per
//   frame, which a loaded machine stretches far less than the wall clock and
//   so orders the settings' costs where frames per second cannot; models,
//   draw calls and OpenGL state calls per frame (the device's counters), and the
//   resident memory of the program in the level (goal under 200 MB): all of
//   it, its own allocations (anonymous) and mapped files (mostly the code of
//   the libraries, the software rasteriser's among them), with the textures'
//   size as the texture manager counts it; the last frame is left as a
//   picture, "busiest_level_bench_<level>_<setting>.png", in the working
//   folder. "off" is the high preset with
//   every effect switched off (caustic light, shadows, plankton, particles,
//   fish, chest glow, block fragments). A table at the end puts each
//   preset's frames per second beside the same level's with every effect off.
// - BM_BusiestLevelFrameCpu: the game's whole frame (input, tasks, menus,
//   the level and its fish, the engine's update and drawing) in the busiest
//   level at the high preset, with the graphics device leaving out the
//   driver's rasterising: clears, draws and presents do all of their own
//   work and set every OpenGL state, but no triangle is drawn and nothing is
//   swapped. Its CPU time (of the main thread) is the frame's CPU time
//   outside the rasteriser (goal under 4 ms).
#include "bench/PresetSettings.h"
#include "bench/ResidentMemory.h"
#include "tests/support/PngPicture.h"

#include "game/app/Game.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/LevelFiles.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/Window.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"

#include "platform/capture/FrameReadBack.h"
#include "platform/folders/Folders.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/registry/Registry.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

using namespace Corvalid;

namespace {

// A level of the lists with the size of its map.
struct LevelChoice {
    int32_t stage = -1;
    int32_t level = -1;
    size_t blocks = 0;
    size_t moving = 0;
    size_t Weight() const { return blocks + moving; }
};

// Whether a block's path takes it anywhere.
bool Moves(const std::vector<PathKeyframe>& keyframes)
{
    for (const PathKeyframe& key : keyframes) {
        const VantorEngine::Vector3 d = key.position - keyframes.front().position;
        const VantorEngine::Quaternion& a = key.rotation;
        const VantorEngine::Quaternion& b = keyframes.front().rotation;
        if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 1e-3f ||
            std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) + std::abs(a.w - b.w) > 1e-4f)
            return true;
    }
    return false;
}

LevelChoice FindBusiestLevel(Game& game)
{
    LevelChoice busiest;
    LevelManager& levels = *game.levelManager;
    for (int32_t stage = 0; stage < levels.GetStageCount(); ++stage)
        for (int32_t level = 0; level < levels.GetLevelCount(stage); ++level) {
            LevelFiles files(game.engine->log, game.engine->fileManager);
            try {
                files.Load(levels.GetLevel(stage, level).mapPath, true);
            } catch (const VantorEngine::Error&) {
                continue;
            }
            LevelChoice choice{stage, level, files.map.instances.size(), 0};
            for (const auto& keyframes : files.keyframes)
                choice.moving += Moves(keyframes) ? 1 : 0;
            if (choice.Weight() > busiest.Weight())
                busiest = choice;
        }
    return busiest;
}

// The settings a level is measured at: a preset, or the high preset with
// every effect off.
enum Setting { SettingLow, SettingMedium, SettingHigh, SettingOff, SettingCount };
const char* const SettingNames[SettingCount] = {"low", "medium", "high", "off"};
const char* const EffectSwitches[] = {"r_caustic", "r_shadows",    "r_plankton",       "r_particles",
                                      "r_fish",    "r_chest_glow", "r_block_fragments"};

class Session {
public:
    // A game started on a fresh user folder at the setting's preset, as the
    // game program starts once its quality detection chose that preset (the
    // same settings file, so the same device states and textures).
    explicit Session(Setting setting)
        : setting(setting),
          folder(std::filesystem::temp_directory_path() / ("busiest_level_" + std::to_string(std::random_device{}())))
    {
        platform::OverrideProgramFolder(SALTMERE_INSTALL_DIR);
        platform::OverrideCommonAppDataFolder((folder / "data").string());
        platform::OverrideUserConfigFolder((folder / "config").string());
        std::filesystem::create_directories(folder / "config");
        std::string effectsOff;
        if (setting == SettingOff)
            for (const char* name : EffectSwitches)
                effectsOff += std::string(name) + " 0\r\n";
        BenchSupport::WritePresetSettings(folder / "data",
                                          BenchSupport::PresetSettings(SALTMERE_INSTALL_DIR,
                                                                       setting == SettingOff ? 2 : int(setting),
                                                                       "800x600x32", effectsOff));
        game = std::make_unique<Game>(GameModeGame);
        platform::TestSeam::HoldFocus(*game->engine->window->handle, true);
        // The loading screen's fade-out is not what is measured.
        delete game->firstScreen;
        game->firstScreen = nullptr;
        Profile* player = game->profileManager->SelectOrCreate(u"Bench");
        game->profileManager->activeProfile = player;
        player->shownTips = 0x3F;
        busiest = FindBusiestLevel(*game);
        game->taskPlanner->ShowMainMenu(false);
    }
    ~Session()
    {
        if (game) {
            platform::TestSeam::ReleaseFocus(*game->engine->window->handle);
            game->engine->RequestExit();
            game->ShutDown();
            game.reset();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Leaves the level in play and starts the level afresh with a new game;
    // then lets the blocks appear and the first ball be launched.
    bool Play(int32_t stage, int32_t level)
    {
        if (stage < 0)
            return false;
        if (game->gameLogic) {
            game->taskPlanner->EndLevel(false);
            game->Frame();
        }
        game->taskPlanner->NewGame();
        game->taskPlanner->StartLevel(stage, level);
        game->Frame();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (game->gameLogic && std::chrono::steady_clock::now() < until)
            Frame();
        return game->gameLogic != nullptr;
    }

    // One frame of the game, with the player's mouse: the head of the bat
    // goes under the lowest falling ball, a little to one side or the other
    // so that the balls leave at changing angles, and a ball resting on the
    // bat is launched (pressed in one frame, let go in the next).
    void Frame()
    {
        GameLogic* l = game->gameLogic;
        if (l && l->bat && l->bat->headModel && l->ballManager) {
            const VantorEngine::BoundingBox& head = l->bat->headModel->octree->nodes[0].box;
            const Ball* lowest = nullptr;
            for (const Ball* ball : l->ballManager->GetActiveBalls())
                if (!ball->heldBat && ball->direction.y < 0.0f && (!lowest || ball->position.y < lowest->position.y))
                    lowest = ball;
            const platform::Window& window = *game->engine->window->handle;
            if (lowest) {
                const float side = head.halfSize.x * 0.45f * std::sin(0.37f * float(frame / 50));
                const float units = lowest->position.x - side - head.centre.x;
                const int dx = std::clamp(int(std::lround(units / UnitsPerPixel)), -400, 400);
                if (dx != 0)
                    platform::TestSeam::MovePointer(window, dx, 0);
            }
            const bool inPlay = l->bat->alive && (l->bat->headModel->flags & VantorEngine::ModelFlags::Visible);
            const bool press = inPlay && l->ballManager->HasBallOnBat() && !buttonDown;
            if (press != buttonDown) {
                platform::TestSeam::InjectMouseButton(window, 0, press);
                buttonDown = press;
            }
        }
        ++frame;
        game->Frame();
    }

    platform::GraphicsDevice& Device() { return *game->engine->renderSystem->device; }

    // With "c_bat_speed" at 0.4 the bat moves 0.26 units per pixel.
    static constexpr float UnitsPerPixel = 0.26f;

    const Setting setting;
    std::filesystem::path folder;
    std::unique_ptr<Game> game;
    LevelChoice busiest;
    bool buttonDown = false;
    int frame = 0;
};

std::unique_ptr<Session> session;

// The game at the setting: the one running, or a new one in place of a game
// at another setting.
Session* TheSession(Setting setting)
{
    if (!session || session->setting != setting) {
        session.reset();
        session = std::make_unique<Session>(setting);
    }
    return session.get();
}

// The two levels measured: 1-1 and the busiest.
enum Measured { LevelFirst, LevelBusiest, MeasuredCount };
const char* const MeasuredNames[MeasuredCount] = {"level_1_1", "busiest"};

LevelChoice Choice(Session& s, int which)
{
    return which == LevelFirst ? LevelChoice{0, 0, 0, 0} : s.busiest;
}

// Frames per second of each level and setting, for the table at the end.
double framesPerSecond[MeasuredCount][SettingCount] = {};
double residentMegabytes[MeasuredCount][SettingCount] = {};
double processorMilliseconds[MeasuredCount][SettingCount] = {};

struct FrameCounts {
    uint64_t draws = 0, states = 0, models = 0;
};

void BM_LevelFrameDrawn(benchmark::State& state, int which, Setting setting)
{
    Session& s = *TheSession(setting);
    const LevelChoice choice = Choice(s, which);
    if (!s.Play(choice.stage, choice.level)) {
        state.SkipWithError("the level could not be started");
        return;
    }
    platform::GraphicsDevice& device = s.Device();
    const uint64_t draws = device.DrawCallCount();
    const uint64_t states = device.StateCallCount();
    uint64_t models = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    for (auto _ : state) {
        s.Frame();
        models += s.game->engine->modelManager->drawnModelCount;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processorSeconds = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["fps"] = double(state.iterations()) / std::max(seconds, 1e-9);
    state.counters["processor_ms_per_frame"] = processorSeconds * 1000.0 / frames;
    state.counters["models_drawn_per_frame"] = double(models) / frames;
    state.counters["draw_calls_per_frame"] = double(device.DrawCallCount() - draws) / frames;
    state.counters["gl_state_calls_per_frame"] = double(device.StateCallCount() - states) / frames;
    state.counters["rss_mb"] = BenchSupport::ResidentMegabytes();
    state.counters["rss_anon_mb"] = BenchSupport::StatusMegabytes("RssAnon");
    state.counters["rss_file_mb"] = BenchSupport::StatusMegabytes("RssFile");
    state.counters["textures_mb"] =
        double(s.game->engine->shaderManager->GetTextureManager()->GetUsedVideoMemorySize()) / 1048576.0;
    state.counters["stage"] = double(choice.stage);
    state.counters["level"] = double(choice.level);
    // The last frame stays in the working folder for a person to compare the
    // settings' looks.
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    if (platform::FrameReadBack::Read(device, pixels, width, height) == platform::GraphicsResult::Ok &&
        pixels.size() == size_t(width) * height * 4)
        TestSupport::SavePng(std::string("busiest_level_bench_") + MeasuredNames[which] + "_" + SettingNames[setting] +
                                 ".png",
                             pixels, width, height);
    framesPerSecond[which][setting] = state.counters["fps"];
    residentMegabytes[which][setting] = state.counters["rss_mb"];
    processorMilliseconds[which][setting] = state.counters["processor_ms_per_frame"];
}

void BM_BusiestLevelFrameCpu(benchmark::State& state)
{
    Session& s = *TheSession(SettingHigh);
    if (!s.Play(s.busiest.stage, s.busiest.level)) {
        state.SkipWithError("the busiest level could not be started");
        return;
    }
    platform::GraphicsDevice& device = s.Device();
    device.SetRasterisingSkippedForBenchmarks(true);
    for (int i = 0; i < 30; ++i)
        s.Frame();
    const uint64_t draws = device.DrawCallCount();
    const uint64_t states = device.StateCallCount();
    uint64_t models = 0;
    for (auto _ : state) {
        s.Frame();
        models += s.game->engine->modelManager->drawnModelCount;
    }
    device.SetRasterisingSkippedForBenchmarks(false);
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["draw_calls_per_frame"] = double(device.DrawCallCount() - draws) / frames;
    state.counters["gl_state_calls_per_frame"] = double(device.StateCallCount() - states) / frames;
    state.counters["models_drawn_per_frame"] = double(models) / frames;
    state.counters["stage"] = double(s.busiest.stage);
    state.counters["level"] = double(s.busiest.level);
    state.counters["blocks"] = double(s.busiest.blocks);
    state.counters["moving_blocks"] = double(s.busiest.moving);
}

void RegisterBenchmarks()
{
    // Seconds of frames for each level and setting: 4, or the number in
    // BUSIEST_LEVEL_BENCH_SECONDS (bench/peer_compare.sh counts 24 with
    // Mesa's HUD).
    const char* given = std::getenv("BUSIEST_LEVEL_BENCH_SECONDS");
    const double seconds = given && std::atof(given) > 0.0 ? std::atof(given) : 4.0;
    for (int setting = SettingCount - 1; setting >= 0; --setting)
        for (int which = 0; which < MeasuredCount; ++which) {
            const std::string name =
                std::string("BM_LevelFrameDrawn/") + MeasuredNames[which] + "/" + SettingNames[setting];
            benchmark::RegisterBenchmark(
                name.c_str(),
                [which, setting](benchmark::State& state) { BM_LevelFrameDrawn(state, which, Setting(setting)); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(seconds);
        }
    benchmark::RegisterBenchmark("BM_BusiestLevelFrameCpu", BM_BusiestLevelFrameCpu)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0);
}

void PrintTable()
{
    if (!session)
        return;
    std::printf("\nlevel 1-1 is stage 0, level 0; the busiest is stage %d, level %d (%zu blocks, %zu moving)\n",
                session->busiest.stage, session->busiest.level, session->busiest.blocks, session->busiest.moving);
    std::printf("%-10s %-7s %8s %14s %12s %12s %8s\n", "level", "preset", "fps", "fps effects off", "cpu ms/frame",
                "effects off", "rss MB");
    for (int which = 0; which < MeasuredCount; ++which)
        for (int setting = 0; setting < SettingOff; ++setting)
            std::printf("%-10s %-7s %8.1f %14.1f %12.1f %12.1f %8.1f\n", MeasuredNames[which], SettingNames[setting],
                        framesPerSecond[which][setting], framesPerSecond[which][SettingOff],
                        processorMilliseconds[which][setting], processorMilliseconds[which][SettingOff],
                        residentMegabytes[which][setting]);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    session.reset();
    benchmark::Shutdown();
    return 0;
}
