#pragma once
// A level of the default data set in play under the in-game controller, with
// the game's tools, a profile of the test's own and the controller's
// collaborators built as the application builds them. Frames run on the
// manual clock: the controller first, then the level, then the engine draws
// and the frame is read back. Keys and buttons reach it through the input seam.
#include "game/ingame/InGameMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/session/GameSession.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/session/VolumeControl.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Random.h"
#include "engine/core/Window.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "platform/folders/Folders.h"
#include "platform/input/DeviceKey.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/game/scenery/SceneryFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace InGameTests {

class SoundsVolume : public Corvalid::VolumeControl {
public:
    explicit SoundsVolume(GameTools::GameSounds* sounds) : sounds(sounds) {}
    float GetSoundVolume() const override { return sounds->soundVolume; }
    float GetMusicVolume() const override { return sounds->musicVolume; }
    void SetSoundVolume(float volume) override { sounds->SetSoundVolume(volume); }
    void SetMusicVolume(float volume) override { sounds->SetMusicVolume(volume); }

private:
    GameTools::GameSounds* sounds;
};

class InGameFixture : public SceneryTest::SceneryFixture {
protected:
    InGameFixture()
    {
        // The installed data set beside the programs: fonts, texts, widgets,
        // levels and the in-game windows' models.
        const std::filesystem::path dist = std::filesystem::path(platform::ProgramFolder()) / ".." / "dist" / "data";
        std::filesystem::copy(dist, temp.File("data"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        StopEngine();
        platform::SetManualClock(true);
        StartEngine();
        VantorEngine::RandomSeed = 5;

        sounds = std::make_unique<GameTools::GameSounds>(engine.get(), 0.225f, 0.9f);
        helper = std::make_unique<GameTools::GUIHelper>(engine.get(), sounds.get(), "ogg");
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), "en", false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, "en");
        cursor = std::make_unique<Corvalid::GUIGameCursor>(false, engine.get(), helper.get());
        tasks = std::make_unique<Corvalid::TaskPlanner>();
        levels = std::make_unique<Corvalid::LevelManager>(engine->log, engine->fileManager);
        volumes = std::make_unique<SoundsVolume>(sounds.get());
        profiles = std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager,
                                                              engine->config, volumes.get(), levels.get());
        session = std::make_unique<Corvalid::GameSession>(4, 0, 0.0f);
        menu = std::make_unique<Corvalid::InGameMenu>(engine.get(), helper.get(), fonts.get(), texts.get(), tasks.get(),
                                                      levels.get(), profiles.get(), session.get(), sounds.get(),
                                                      cursor.get());
        player = profiles->SelectOrCreate(u"Ann");
        profiles->activeProfile = player;
        // Tips are tested on their own; elsewhere they are all seen.
        player->shownTips = 0x3F;
        Focus();
    }
    ~InGameFixture() override
    {
        if (menu)
            menu->Show(nullptr, false);
        level.reset();
        menu.reset();
        session.reset();
        profiles.reset();
        volumes.reset();
        levels.reset();
        tasks.reset();
        cursor.reset();
        texts.reset();
        fonts.reset();
        helper.reset();
        sounds.reset();
        StopEngine();
        platform::SetManualClock(false);
    }

    std::string UserData() const { return temp.Path() + "/user\\Maker\\Product"; }

    // Builds a level of the data set and opens play on it, as the level loader does.
    Corvalid::GameLogic& Play(int32_t stage = 0, int32_t levelIndex = 0, int32_t lives = 4, int32_t score = 0)
    {
        if (level) {
            menu->Show(nullptr, false);
            level.reset();
        }
        level = std::make_unique<Corvalid::GameLogic>(engine.get(), nullptr, nullptr, 1,
                                                      levels->GetLevel(stage, levelIndex), lives, score);
        menu->Show(level.get(), true);
        return *level;
    }

    // Other windows on a shared display may take the focus in between.
    void Focus()
    {
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
    }
    static void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // Frames as the application runs them: input, the controller, the level,
    // then the engine draws; the picture is read back.
    void Step(float frameTime = 0.02f, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            platform::AdvanceManualClock(uint64_t(frameTime * 1e9));
            engine->controls->Update();
            engine->timeManager->frameTime = frameTime;
            helper->Update();
            menu->Update();
            if (level)
                level->Update();
            Frame(frameTime);
            engine->controls->EndFrame();
        }
    }

    // One frame with a key held down through the input seam, then released.
    void Press(int key)
    {
        Focus();
        platform::TestSeam::InjectKey(*engine->window->handle, key, true);
        Pump();
        Step();
        platform::TestSeam::InjectKey(*engine->window->handle, key, false);
        Pump();
        Step();
    }

    // The active profile's file on disk.
    std::filesystem::path ProfileFile() const
    {
        const std::string name = player->fileName.substr(player->fileName.find_last_of('\\') + 1);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.File("user")))
            if (entry.path().filename() == name)
                return entry.path();
        return temp.File("user/usersdata/profiles/" + name);
    }
    // The profile as its file holds it.
    std::unique_ptr<Corvalid::Profile> OnDisk() const
    {
        return std::make_unique<Corvalid::Profile>(engine->log, engine->fileManager, player->fileName, UserData());
    }

    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
    std::unique_ptr<GameTools::Fonts> fonts;
    std::unique_ptr<GameTools::GameTexts> texts;
    std::unique_ptr<Corvalid::GUIGameCursor> cursor;
    std::unique_ptr<Corvalid::TaskPlanner> tasks;
    std::unique_ptr<Corvalid::LevelManager> levels;
    std::unique_ptr<SoundsVolume> volumes;
    std::unique_ptr<Corvalid::ProfileManager> profiles;
    std::unique_ptr<Corvalid::GameSession> session;
    std::unique_ptr<Corvalid::InGameMenu> menu;
    std::unique_ptr<Corvalid::GameLogic> level;
    Corvalid::Profile* player = nullptr;
};

} // namespace InGameTests
