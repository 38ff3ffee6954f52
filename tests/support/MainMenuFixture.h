#pragma once
// The main menu as the application makes it, over the menus' engine: the
// level list, the profiles and the high scores in a user-data folder of the
// test's own, the fish, the task list and the menu, which runs its update in
// every frame before the engine draws. Clicks on its widgets go through the
// platform's input seam.
#include "engine/gui/GUIWindow.h"
#include "game/menus/MainMenu.h"
#include "game/scenery/FishManager.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "tests/game/menus/MenusFixture.h"

#include <memory>
#include <string>

namespace MenusTest {

class MainMenuFixture : public MenusFixture {
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        if (!engine)
            return;
        userData = temp.Path() + "/user\\Maker\\Product";
        levels = std::make_unique<Corvalid::LevelManager>(engine->log, engine->fileManager);
        profiles = std::make_unique<Corvalid::ProfileManager>(userData, engine->log, engine->fileManager,
                                                              engine->config, nullptr, levels.get());
        highScores = std::make_unique<Corvalid::HighScores>(userData, engine->log, engine->fileManager);
        Corvalid::FishContext context;
        context.playSound = [](int32_t) {};
        fish = std::make_unique<Corvalid::FishManager>(engine.get(), context);
        tasks = std::make_unique<Corvalid::TaskPlanner>();
        menu = std::make_unique<Corvalid::MainMenu>(fonts.get(), texts.get(), engine.get(), helper.get(), tasks.get(),
                                                    levels.get(), profiles.get(), highScores.get(), sounds.get(),
                                                    cursor.get(), fish.get());
    }
    void TearDown() override
    {
        menu.reset();
        tasks.reset();
        fish.reset();
        highScores.reset();
        profiles.reset();
        levels.reset();
        MenusFixture::TearDown();
    }
    void BeforeEngine() override
    {
        fish->Update();
        menu->Update();
    }

    // A new profile, made the active one and saved.
    Corvalid::Profile* AddProfile(const std::u16string& name)
    {
        Corvalid::Profile* profile = profiles->SelectOrCreate(name);
        profiles->activeProfile = profiles->FindByName(name);
        profiles->Save();
        return profile;
    }
    // The centre of a widget in GUI space.
    static VantorEngine::Vector2 Centre(const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = widget->GetAbsolutePosition();
        return VantorEngine::Vector2(at.x + widget->size.x * 0.5f, at.y + widget->size.y * 0.5f);
    }
    // A click on the widget's centre and a frame after it.
    void Click(const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = Centre(widget);
        ClickAt(at.x, at.y);
        GameFrame();
    }

    std::string userData;
    std::unique_ptr<Corvalid::LevelManager> levels;
    std::unique_ptr<Corvalid::ProfileManager> profiles;
    std::unique_ptr<Corvalid::HighScores> highScores;
    std::unique_ptr<Corvalid::FishManager> fish;
    std::unique_ptr<Corvalid::TaskPlanner> tasks;
    std::unique_ptr<Corvalid::MainMenu> menu;
};

} // namespace MenusTest
