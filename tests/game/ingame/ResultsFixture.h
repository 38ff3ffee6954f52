#pragma once
// The end-of-level windows over a level of the default data set: a whole
// engine on the manual clock with the game's sound desk, widget factory,
// fonts and texts, the level list, a profile list in a user-data folder of
// the test's own with one active player, and the level in play whose fields
// each test sets to the outcome it needs. Frames run the windows as the
// in-game controller does: every Update, then every Render, then the
// engine's frame, with a fixed frame time.
#include "game/playfield/GameLogic.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"

#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/ResultsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace IngameTest {

class ResultsFixture : public SceneryTest::SceneryFixture {
protected:
    // With realFonts the data set's baked fonts and texts are installed (for
    // tests that look at the screen); otherwise fonts without glyphs, which
    // draw nothing but measure every text, and the data set's texts.
    explicit ResultsFixture(bool realFonts = false)
    {
        StopEngine();
        platform::SetManualClock(true);
        StartEngine();
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        ContentKit::WriteResultsData(temp.Path());
        ContentKit::WriteTextsData(temp.Path());
        if (realFonts) {
            ContentKit::WriteFontsData(temp.Path());
        } else {
            std::string fonts = "13 2\r\n";
            for (int i = 0; i < 13; ++i)
                fonts += "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(10 + i) +
                         " 0.5 1 0\r\n";
            temp.Write("data/fonts_en.ini", fonts);
        }
        VantorEngine::RandomSeed = 5;
        sounds = std::make_unique<GameTools::GameSounds>(engine.get(), 0.5f, 0.5f);
        helper = std::make_unique<GameTools::GUIHelper>(engine.get(), sounds.get(), "ogg");
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), "en", true);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, "en");
        levels = std::make_unique<Corvalid::LevelManager>(engine->log, engine->fileManager);
        profiles = std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager,
                                                              engine->config, nullptr, levels.get());
        player = Select(u"Ann");
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
    }
    ~ResultsFixture() override
    {
        logic.reset();
        profiles.reset();
        levels.reset();
        texts.reset();
        fonts.reset();
        helper.reset();
        sounds.reset();
        StopEngine();
        platform::SetManualClock(false);
    }

    std::string UserData() const { return temp.Path() + "/user\\Maker\\Product"; }

    Corvalid::Profile* Select(const std::u16string& name)
    {
        Corvalid::Profile* profile = profiles->SelectOrCreate(name);
        profiles->activeProfile = profile;
        return profile;
    }

    // The active profile as its file holds it.
    std::unique_ptr<Corvalid::Profile> OnDisk(const Corvalid::Profile& profile) const
    {
        return std::make_unique<Corvalid::Profile>(engine->log, engine->fileManager, profile.fileName, UserData());
    }
    // The profile list as a new reader of the files finds it.
    std::unique_ptr<Corvalid::ProfileManager> ListOnDisk() const
    {
        return std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager, engine->config,
                                                          nullptr, levels.get());
    }

    static void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // A level of the data set, won after the given seconds on its clock (the
    // clock stands still, as it does once a level is complete).
    Corvalid::GameLogic& Won(int32_t stage, int32_t level, float seconds, int32_t difficulty = 1, int32_t lives = 3,
                             int32_t score = 1000)
    {
        logic.reset();
        logic = std::make_unique<Corvalid::GameLogic>(engine.get(), nullptr, nullptr, difficulty,
                                                      levels->GetLevel(stage, level), lives, score);
        logic->levelTimer->Reset(seconds);
        logic->levelTimer->Pause(true);
        logic->state = Corvalid::LevelComplete;
        return *logic;
    }

    // One program frame: the windows' updates, then their renders, then the
    // engine's frame (which draws what was queued), the clock moving on.
    void Step(const std::function<void()>& update, const std::function<void()>& render, float frameTime = 0.05f,
              bool draw = false)
    {
        platform::AdvanceManualClock(uint64_t(frameTime * 1e9));
        Pump();
        engine->controls->Update();
        engine->timeManager->frameTime = frameTime;
        update();
        render();
        if (draw) {
            Frame(frameTime);
        } else {
            engine->controls->EndFrame();
        }
    }

    // A key pressed and released through the input seam around the next step.
    void PressKey(int deviceCode = 0x39)
    {
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
        platform::TestSeam::InjectKey(*engine->window->handle, deviceCode, true);
        pendingRelease = deviceCode;
    }
    void ReleaseKey()
    {
        if (pendingRelease < 0)
            return;
        platform::TestSeam::InjectKey(*engine->window->handle, pendingRelease, false);
        pendingRelease = -1;
        Pump();
    }

    int pendingRelease = -1;
    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
    std::unique_ptr<GameTools::Fonts> fonts;
    std::unique_ptr<GameTools::GameTexts> texts;
    std::unique_ptr<Corvalid::LevelManager> levels;
    std::unique_ptr<Corvalid::ProfileManager> profiles;
    Corvalid::Profile* player = nullptr;
    std::unique_ptr<Corvalid::GameLogic> logic;
};

} // namespace IngameTest
