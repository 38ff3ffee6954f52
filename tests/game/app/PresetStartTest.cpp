// The benchmarks' games at a graphics preset sample their textures as the
// player's game does: the game program's first start, whose quality detection
// came out at the preset, against a game started as bench/PresetSettings.h
// starts it. Both play level 1-1 and keep how every draw's texture stages
// sampled (filters, mip maps, anisotropy); the two sets are the same, and
// they hold what the preset file asks for.
#include "bench/PresetSettings.h"

#include "game/app/Game.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/playfield/GameLogic.h"
#include "game/session/GraphicsQualityDetector.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TickingClock.h"

#include "platform/capture/FrameReadBack.h"
#include "platform/folders/Folders.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/registry/Registry.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Sampling = std::set<platform::StageSampling>;

std::string Describe(const Sampling& sampling)
{
    std::ostringstream text;
    for (const platform::StageSampling& s : sampling)
        text << " [stage " << s.stage << " mag " << int(s.magnify) << " min " << int(s.minify) << " mip " << int(s.mip)
             << " anisotropy " << s.anisotropy << "]";
    return text.str();
}

class PresetStartTest : public ::testing::Test {
protected:
    static std::filesystem::path Install() { return std::filesystem::path(platform::ProgramFolder()) / ".." / "dist"; }

    // A game over the installed data with a fresh user folder holding
    // `settings`; frames run on the manual clock, 20 ms each.
    void Start(const std::string& settings)
    {
        folder = std::make_unique<TestSupport::TempFolder>();
        platform::OverrideProgramFolder(Install().string());
        platform::OverrideCommonAppDataFolder(folder->File("data"));
        platform::OverrideUserConfigFolder(folder->File("config"));
        platform::SetRegistryFiles(folder->File("registry.txt"), folder->File("config/registry.txt"));
        std::filesystem::create_directories(folder->File("config"));
        BenchSupport::WritePresetSettings(folder->File("data"), settings);
        platform::SetManualClock(true);
        // The logos and the loader's waits run on a clock that moves by itself.
        {
            TestSupport::TickingClock ticking;
            game = std::make_unique<Corvalid::Game>(Corvalid::GameModeGame);
        }
        platform::TestSeam::HoldFocus(*game->engine->window->handle, true);
    }
    void TearDown() override { End(); }
    void End()
    {
        if (game) {
            platform::TestSeam::ReleaseFocus(*game->engine->window->handle);
            game->engine->RequestExit();
            game->ShutDown();
            game.reset();
        }
        platform::SetManualClock(false);
        platform::OverrideProgramFolder("");
        platform::OverrideCommonAppDataFolder("");
        platform::OverrideUserConfigFolder("");
        platform::SetRegistryFiles("", "");
        folder.reset();
    }
    void Frame()
    {
        platform::AdvanceManualClock(20000000ull);
        game->Frame();
    }

    // Level 1-1 with a new game, as the level map starts it; once the level
    // plays, how a few frames' draws sampled.
    Sampling LevelOneSampling()
    {
        Corvalid::Profile* player = game->profileManager->SelectOrCreate(u"Bench");
        game->profileManager->activeProfile = player;
        player->shownTips = 0x3F;
        game->taskPlanner->NewGame();
        game->taskPlanner->StartLevel(0, 0);
        const auto playing = [this] {
            return game->gameLogic && game->gameLogic->state == Corvalid::LevelPlaying &&
                   !game->gameLogic->transitionActive;
        };
        for (int i = 0; i < 400 && !playing(); ++i)
            Frame();
        EXPECT_TRUE(playing());
        platform::GraphicsDevice& device = *game->engine->renderSystem->device;
        device.RecordSamplingForTests(true);
        for (int i = 0; i < 5; ++i)
            Frame();
        const Sampling sampling = device.RecordedSamplingForTests();
        device.RecordSamplingForTests(false);
        return sampling;
    }

    // The game at the settings (a later start) with level 1-1 in play: the
    // same seed, the same frames of 20 ms from the level's start, no input;
    // the last frame read back.
    std::vector<uint8_t> LevelOnePicture(const std::string& settings, const std::string& name)
    {
        Start(settings);
        delete game->firstScreen;
        game->firstScreen = nullptr;
        game->taskPlanner->ShowMainMenu(false);
        VantorEngine::RandomSeed = 5;
        LevelOneSampling();
        for (int i = 0; i < 20; ++i)
            Frame();
        std::vector<uint8_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*game->engine->renderSystem->device, pixels, width, height));
        EXPECT_EQ(width, 800u);
        EXPECT_EQ(height, 600u);
        TestSupport::SavePng("preset_look_" + name + ".png", pixels, width, height);
        End();
        return pixels;
    }

    std::unique_ptr<TestSupport::TempFolder> folder;
    std::unique_ptr<Corvalid::Game> game;
};

TEST_F(PresetStartTest, TheBenchmarksGameSamplesAsTheFirstStartAtEachPreset)
{
    for (int quality = 0; quality <= 2; ++quality) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        // The player's first start: no settings but the window, the quality
        // detection runs behind the loading screen and comes out at the
        // preset, and the first screen applies and saves it.
        Start("v_fullscreen 0\r\nv_mode 800x600x32\r\n");
        ASSERT_NE(game->firstScreen, nullptr);
        ASSERT_NE(game->firstScreen->detector, nullptr);
        game->firstScreen->detector->quality = quality;
        game->firstScreen->detector->done = true;
        for (int i = 0; i < 400 && game->firstScreen; ++i)
            Frame();
        ASSERT_EQ(game->firstScreen, nullptr);
        EXPECT_EQ(game->engine->config->GetInt("r_graphics_quality"), quality);
        const int anisotropy = game->engine->config->GetInt("r_texture_anisotropy");
        const bool mipMaps = game->engine->config->GetInt("r_use_mip_mapping") != 0;
        const Sampling player = LevelOneSampling();
        End();

        Start(BenchSupport::PresetSettings(Install(), quality, "800x600x32"));
        delete game->firstScreen;
        game->firstScreen = nullptr;
        game->taskPlanner->ShowMainMenu(false);
        const Sampling bench = LevelOneSampling();
        End();

        EXPECT_EQ(Describe(bench), Describe(player));
        // What the preset asks for is what the stages do: mip maps read
        // with it on and never with it off, the anisotropy on a filter that
        // reads them.
        bool mipMapsRead = false;
        for (const platform::StageSampling& s : player) {
            mipMapsRead |= s.mip != platform::TextureFilter::None;
            if (s.mip != platform::TextureFilter::None) {
                EXPECT_EQ(int(s.anisotropy), anisotropy) << Describe(player);
            }
        }
        EXPECT_EQ(mipMapsRead, mipMaps) << Describe(player);
    }
}

} // namespace

namespace {

// The mean difference of two 800 x 600 frames over the far floor and the
// walls (rows 160 to 330 from the top, the whole width), in parts of the
// full scale of a colour channel.
double FarDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.size() != size_t(800) * 600 * 4)
        return 1.0;
    uint64_t sum = 0;
    size_t count = 0;
    for (int y = 160; y < 330; ++y) {
        const size_t row = size_t(599 - y) * 800 * 4;
        for (size_t x = 0; x < 800 * 4; ++x) {
            if (x % 4 == 3)
                continue;
            sum += uint64_t(std::abs(int(a[row + x]) - int(b[row + x])));
            ++count;
        }
    }
    return double(sum) / double(count) / 255.0;
}

// High keeps the best look of the presets: one frame of level 1-1 at the high
// preset is closer to the same frame drawn with mip maps and anisotropy 4
// than the medium preset's frame is.
TEST_F(PresetStartTest, HighIsCloserThanMediumToTheFrameAtAnisotropyFour)
{
    const std::vector<uint8_t> reference = LevelOnePicture(
        BenchSupport::PresetSettings(Install(), 2, "800x600x32", "r_use_mip_mapping 1\r\nr_texture_anisotropy 4\r\n"),
        "reference");
    const std::vector<uint8_t> high = LevelOnePicture(BenchSupport::PresetSettings(Install(), 2, "800x600x32"), "high");
    const std::vector<uint8_t> medium =
        LevelOnePicture(BenchSupport::PresetSettings(Install(), 1, "800x600x32"), "medium");
    const double highDifference = FarDifference(high, reference);
    const double mediumDifference = FarDifference(medium, reference);
    std::cout << "far floor and walls against anisotropy 4: high " << highDifference << ", medium " << mediumDifference
              << std::endl;
    EXPECT_LT(highDifference, mediumDifference);
}

} // namespace
