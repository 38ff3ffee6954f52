#pragma once
// A whole engine with what the menu windows are made of: the game's fonts,
// texts (English unless a test asks for another language) and widget
// pictures from the default data set, the widget factory, and a profile list
// in a user-data folder of the test's own. One program frame runs as the
// game runs it: input, the factory's update, the windows' updates, then their
// renders, then the engine's frame, read back. Clicks and keys go in through
// the platform's test seam.
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "game/session/ProfileManager.h"
#include "gametools/Fonts.h"
#include "gametools/GameTexts.h"
#include "platform/input/DeviceKey.h"
#include "tests/gametools/GUIHelperFixture.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/dataset/ProfileWindowsData.h"
#include "tools/contentkit/dataset/TextsData.h"
#include "tools/contentkit/dataset/WidgetsData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace MenusTest {

class MenuWindowFixture : public GameToolsTests::GUIHelperFixture {
protected:
    void SetUp() override
    {
        GUIHelperFixture::SetUp();
        if (!engine)
            return;
        std::filesystem::copy(DataSet() + "/data", temp.File("data"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        UseLanguage("en");
        // A later start of the game: the graphics were checked before.
        TestSupport::RegisterGameVariables(variables, *engine->config, {{"r_graphics_auto_detected", "1"}});
    }
    void TearDown() override
    {
        update = nullptr;
        render = nullptr;
        profiles.reset();
        texts.reset();
        fonts.reset();
        GUIHelperFixture::TearDown();
    }

    // The fonts, texts and widget pictures of the default data set, written
    // once for the whole test program.
    static const std::string& DataSet()
    {
        static TestSupport::TempFolder folder;
        static const bool written = [] {
            ContentKit::WriteFontsData(folder.Path());
            ContentKit::WriteTextsData(folder.Path());
            ContentKit::WriteWidgetsData(folder.Path());
            ContentKit::WriteProfileWindowsData(folder.Path());
            return true;
        }();
        (void)written;
        return folder.Path();
    }

    void UseLanguage(const std::string& code)
    {
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), code, true);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, code);
    }

    // The engine path of the user-data folder.
    std::string UserData() const { return temp.Path() + "/user\\Maker\\Product"; }
    std::string UsersDataHost(const std::string& name = "") const
    {
        return temp.File("user/Maker/Product/usersdata") + (name.empty() ? "" : "/" + name);
    }
    // Opens the profile list as the game does at start.
    Corvalid::ProfileManager& OpenProfiles()
    {
        profiles.reset();
        profiles = std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager,
                                                              engine->config, nullptr);
        return *profiles;
    }
    // A list of profiles of these names; the first is active.
    Corvalid::ProfileManager& MakeProfiles(const std::vector<std::u16string>& names)
    {
        Corvalid::ProfileManager& list = OpenProfiles();
        for (const std::u16string& name : names)
            list.SelectOrCreate(name);
        if (!names.empty())
            list.activeProfile = list.FindByName(names.front());
        list.Save();
        return list;
    }
    // What the next start of the game finds on disk.
    std::unique_ptr<Corvalid::ProfileManager> Reread() const
    {
        return std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager, engine->config,
                                                          nullptr);
    }

    // One program frame with the windows' updates and renders in between.
    void MenuFrame()
    {
        // Fades advance by a fixed step: a window is fully shown after four frames.
        engine->timeManager->frameTime = 0.1f;
        Pump();
        engine->controls->Update();
        helper->Update();
        if (update)
            update();
        if (render)
            render();
        engine->renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        engine->Update();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            MenuFrame();
    }
    // Frames until the fade is complete.
    void Settle() { Frames(5); }

    // Moves onto the middle of the window and presses and releases the left
    // button there; the window sees the click in its next update.
    // Tests that click take turns with the other users of the X server's one
    // pointer: their suites are named "...PointerTest".
    void Click(const VantorEngine::GUIWindow* window)
    {
        const VantorEngine::Vector2 at = window->GetAbsolutePosition() + window->size * 0.5f;
        PointAt(at.x, at.y);
        Frames(2);
        Button(true);
        MenuFrame();
        Button(false);
        MenuFrame();
    }
    void Press(int deviceCode) { Key(deviceCode); }

    // Pixels in a box (GUI units, y up) that pass a test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const GUITest::Rgb&)>& test) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y)))
                    ++count;
        return count;
    }
    // Text of the light fonts (white, sand, gold) over the dark water panels.
    static bool Light(const GUITest::Rgb& c) { return c.r > 180 && c.g > 150; }
    // The gold of the highlight font: warm, with little blue.
    static bool Gold(const GUITest::Rgb& c) { return c.r > 200 && c.g > 140 && c.b < 150; }
    int LightPixels(int x0, int y0, int x1, int y1) const { return Count(x0, y0, x1, y1, Light); }

    float FontHeight(int32_t number) const
    {
        fonts->CreateFont(number);
        return fonts->GetFont(number)->height;
    }

    std::unique_ptr<GameTools::Fonts> fonts;
    std::unique_ptr<GameTools::GameTexts> texts;
    std::unique_ptr<Corvalid::ProfileManager> profiles;
    std::function<void()> update;
    std::function<void()> render;
    Corvalid::GameVariables variables;
};

} // namespace MenusTest
