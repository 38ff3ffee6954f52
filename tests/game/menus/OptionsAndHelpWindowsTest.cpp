// The options and help windows opened from the main menu and driven through
// the input seam: each setting changed with its widget and saved with Done
// (a new video mode through the command the application answers with the
// notice), Defaults and Cancel, the looping test sound of the volume slider;
// the help window paged through all its pages both ways, its turning models
// shown page by page, and what the player sees of both.
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/HelpIllustration.h"
#include "game/menus/MainMenu.h"
#include "game/menus/VideoModeItem.h"
#include "game/scenery/FishManager.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIAnimationControl.h"
#include "gametools/GameSoundTable.h"
#include "tests/support/MainMenuFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace MenusTest {

using namespace Corvalid;

class OptionsAndHelpTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        if (!engine)
            return;
        AddProfile(u"Marina");
        sounds->AddSound(1, GameTools::SoundVolumeSlider, "menusounds\\volume_slider.ogg", true);
        options = menu->optionsWindow;
        help = menu->helpWindow;
        menu->Show(true);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            GameFrame();
    }
    void OpenOptions()
    {
        Frames(2);
        Click(menu->mainMenuWindow->optionsButton);
        Frames(3);
        ASSERT_TRUE(options->root->IsShown());
        ASSERT_FALSE(menu->mainMenuWindow->root->IsShown());
    }
    void OpenHelp()
    {
        Frames(2);
        Click(menu->mainMenuWindow->helpButton);
        Frames(3);
        ASSERT_TRUE(help->root->IsShown());
    }
    // Done or Cancel closes the window and the main menu comes back.
    void ExpectClosed()
    {
        Frames(2);
        EXPECT_FALSE(options->root->IsShown());
        EXPECT_FALSE(help->root->IsShown());
        EXPECT_TRUE(menu->mainMenuWindow->root->IsShown());
    }
    // Frames until the fade is complete (the frames run on the real clock).
    void Settle(const GUIAnimationControl* fade)
    {
        for (int i = 0; i < 400 && !fade->done; ++i) {
            GameFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        GameFrame();
    }
    // Text of the light fonts over the dark water panel.
    int Light(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                count += c.r > 180 && c.g > 170 && c.b > 150 ? 1 : 0;
            }
        return count;
    }
    bool VideoModeCommandIssued() const { return !engine->config->IsCommandIdle("g_update_video_mode"); }
    float Value(const std::string& name) const { return std::stof(engine->config->GetValueString(name)); }
    // The settings of the profile as the next start of the game reads them.
    ProfileSettings SavedSettings() const
    {
        ProfileManager reread(userData, engine->log, engine->fileManager, engine->config, nullptr, levels.get());
        const Profile* profile = reread.FindByName(u"Marina");
        return profile ? profile->settings : ProfileSettings{};
    }
    // A grab of the slider's thumb dragged to a point of the track (0 left end, 1 right end).
    void Drag(VantorEngine::GUISlider* slider, float to, bool release = true)
    {
        const VantorEngine::Vector2 at = slider->GetAbsolutePosition();
        const float y = at.y + 16.0f;
        PointAt(at.x + 16.0f + slider->value * 226.0f, y);
        Frames(2);
        Button(true);
        Frames(2);
        PointAt(at.x + 16.0f + to * 226.0f, y);
        Frames(3);
        if (release) {
            Button(false);
            Frames(2);
        }
    }

    GUIOptionsWindow* options = nullptr;
    GUIHelpWindow* help = nullptr;
};

class OptionsWindowPointerTest : public OptionsAndHelpTest {};
class HelpWindowPointerTest : public OptionsAndHelpTest {};

TEST_F(OptionsAndHelpTest, TheResolutionListIsFixedAndSortedAndTheDefaultModeIsFound)
{
    ASSERT_EQ(options->videoModes.size(), 3u);
    EXPECT_EQ(options->videoModes[0]->text, "640x480");
    EXPECT_EQ(options->videoModes[1]->text, "800x600");
    EXPECT_EQ(options->videoModes[2]->text, "1024x768");
    uint32_t index = 9;
    EXPECT_TRUE(options->FindVideoMode(1024, 768, &index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(options->FindVideoMode(1280, 1024, &index));
    int32_t width = 0, height = 0;
    VantorEngine::ParseVideoMode(engine->config->GetDefaultString("v_mode"), &width, &height, nullptr);
    uint32_t expected = 0;
    options->FindVideoMode(width, height, &expected);
    EXPECT_EQ(options->FindDefaultVideoMode(), expected);
}

TEST_F(OptionsAndHelpTest, ShownTheWindowTakesTheCurrentSettings)
{
    struct Case {
        const char* mode;
        uint32_t index;
        int32_t depth;
    };
    // A resolution not in the list shows the default mode's entry; a colour
    // depth other than 16 and 32 is kept as read.
    const Case cases[] = {{"1024x768x32", 2, 32}, {"640X480X16", 0, 16}, {"1280x1024x24", 0xFFFFFFFFu, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine->config->SetValue("v_mode", c.mode);
        engine->config->SetValue("v_fullscreen", "0");
        engine->config->SetValue("r_graphics_quality", "1");
        engine->config->SetValue("c_bat_speed", "0.25");
        sounds->SetSoundVolume(0.5f);
        sounds->SetMusicVolume(0.75f);
        options->Show(true);
        EXPECT_EQ(options->resolutionIndex, c.index == 0xFFFFFFFFu ? options->FindDefaultVideoMode() : c.index);
        EXPECT_EQ(options->colourDepth, c.depth);
        EXPECT_FALSE(options->fullscreenBox->checked);
        EXPECT_EQ(options->graphicsQuality, 1);
        EXPECT_NEAR(options->soundSlider->value, 0.5f, 0.002f);
        EXPECT_NEAR(options->musicSlider->value, 0.75f, 0.002f);
        EXPECT_NEAR(options->mouseSpeedSlider->value, 0.25f, 0.002f);
        options->Show(false);
    }
}

TEST_F(OptionsWindowPointerTest, EachSettingChangesWithItsWidgetAndDoneSavesIt)
{
    engine->config->SetValue("v_mode", "640x480x16");
    engine->config->SetValue("v_fullscreen", "1");
    engine->config->SetValue("r_graphics_quality", "0");
    OpenOptions();
    Settle(options->control.get());
    SaveScreen("options_window");
    // The title, the labels and the values are readable over the panel.
    EXPECT_GT(Light(144 + 20, 27 + 335, 144 + 492, 27 + 380), 150) << "title";
    EXPECT_GT(Light(144 + 27, 27 + 80, 144 + 225, 27 + 330), 600) << "labels";
    EXPECT_GT(Light(144 + 262, 27 + 300, 144 + 398, 27 + 330), 60) << "resolution value";

    // The arrows stop at the ends of their ranges.
    Click(options->resolutionLeft);
    EXPECT_EQ(options->resolutionIndex, 0u);
    Click(options->resolutionRight);
    Click(options->resolutionRight);
    Click(options->resolutionRight);
    EXPECT_EQ(options->resolutionIndex, 2u);
    Click(options->colourDepthRight);
    EXPECT_EQ(options->colourDepth, 32);
    Click(options->colourDepthRight);
    EXPECT_EQ(options->colourDepth, 32);
    Click(options->qualityLeft);
    EXPECT_EQ(options->graphicsQuality, 0);
    Click(options->qualityRight);
    Click(options->qualityRight);
    Click(options->qualityRight);
    EXPECT_EQ(options->graphicsQuality, 2);
    Click(options->fullscreenBox);
    EXPECT_FALSE(options->fullscreenBox->checked);
    Drag(options->mouseSpeedSlider, 0.8f);
    Drag(options->musicSlider, 0.1f);
    EXPECT_NEAR(sounds->musicVolume, options->musicSlider->value, 0.002f) << "volumes follow while they move";
    SaveScreen("options_window_changed");
    // Nothing but the volumes is applied before Done.
    EXPECT_EQ(engine->config->GetValueString("v_mode"), "640x480x16");
    EXPECT_FALSE(VideoModeCommandIssued());

    Click(options->doneButton);
    EXPECT_EQ(engine->config->GetValueString("v_mode"), "1024x768x32");
    EXPECT_FALSE(engine->config->GetBool("v_fullscreen"));
    EXPECT_TRUE(VideoModeCommandIssued()) << "the application switches the mode behind its notice";
    EXPECT_EQ(engine->config->GetInt("r_graphics_quality"), 2);
    EXPECT_NEAR(Value("c_bat_speed"), options->mouseSpeedSlider->value, 0.000001f);
    EXPECT_GT(Value("c_bat_speed"), 0.6f);
    const ProfileSettings saved = SavedSettings();
    EXPECT_EQ(saved.fullscreen, 0);
    EXPECT_NEAR(saved.batSpeed, options->mouseSpeedSlider->value, 0.0001f);
    EXPECT_NEAR(saved.musicVolume, sounds->musicVolume, 0.0001f);
    EXPECT_LT(saved.musicVolume, 0.3f);
    EXPECT_NEAR(saved.soundVolume, sounds->soundVolume, 0.0001f);
    ExpectClosed();
}

TEST_F(OptionsWindowPointerTest, DoneIssuesTheVideoModeCommandOnlyForARealChange)
{
    struct Case {
        const char* name;
        const char* mode;
        bool toggleFullscreen;
        bool issued;
        const char* modeAfter;
    };
    const Case cases[] = {
        {"no change", "800x600x32", false, false, "800x600x32"},
        {"same mode in other letters", "800X600X32", false, false, "800X600X32"},
        {"full screen only", "800x600x32", true, true, "800x600x32"},
        // Both arrows leave a depth of 24 alone, and Done writes it back.
        {"colour depth 24", "800x600x24", false, false, "800x600x24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->config->SetCommandIdle("g_update_video_mode", true);
        engine->config->SetValue("v_mode", c.mode);
        engine->config->SetValue("v_fullscreen", "1");
        engine->config->SetValue("r_graphics_quality", "1");
        OpenOptions();
        if (std::string(c.name) == "colour depth 24") {
            Click(options->colourDepthLeft);
            Click(options->colourDepthRight);
            EXPECT_EQ(options->colourDepth, 24);
        }
        if (c.toggleFullscreen)
            Click(options->fullscreenBox);
        Click(options->doneButton);
        EXPECT_EQ(VideoModeCommandIssued(), c.issued);
        EXPECT_EQ(engine->config->GetValueString("v_mode"), c.modeAfter);
        EXPECT_EQ(engine->config->GetBool("v_fullscreen"), !c.toggleFullscreen);
        // The preset of the quality is applied and the settings saved all the same.
        EXPECT_EQ(engine->config->GetInt("r_graphics_quality"), 1);
        ExpectClosed();
        Click(menu->mainMenuWindow->optionsButton);
        Frames(2);
        Click(options->cancelButton);
        ExpectClosed();
    }
}

TEST_F(OptionsWindowPointerTest, CancelGivesBackTheVolumesAndLeavesDefaultsUnapplied)
{
    engine->config->SetValue("v_mode", "640x480x16");
    engine->config->SetValue("v_fullscreen", "0");
    engine->config->SetValue("r_graphics_quality", "0");
    engine->config->SetValue("c_bat_speed", "0.9");
    sounds->SetSoundVolume(0.3f);
    sounds->SetMusicVolume(0.6f);
    OpenOptions();
    Drag(options->soundSlider, 0.95f);
    Drag(options->musicSlider, 0.05f);
    EXPECT_GT(sounds->soundVolume, 0.8f);
    EXPECT_LT(sounds->musicVolume, 0.2f);
    Click(options->cancelButton);
    EXPECT_NEAR(sounds->soundVolume, 0.3f, 0.0001f);
    EXPECT_NEAR(sounds->musicVolume, 0.6f, 0.0001f);
    ExpectClosed();

    // Defaults set the widgets; Cancel afterwards keeps nothing of them.
    Click(menu->mainMenuWindow->optionsButton);
    Frames(2);
    Click(options->defaultsButton);
    EXPECT_EQ(options->resolutionIndex, options->FindDefaultVideoMode());
    EXPECT_EQ(options->graphicsQuality, 2);
    EXPECT_TRUE(options->fullscreenBox->checked);
    EXPECT_NEAR(options->soundSlider->value, sounds->GetDefaultSoundVolume(), 0.002f);
    EXPECT_NEAR(options->musicSlider->value, sounds->GetDefaultMusicVolume(), 0.002f);
    EXPECT_NEAR(options->mouseSpeedSlider->value, std::stof(engine->config->GetDefaultString("c_bat_speed")), 0.002f);
    GameFrame();
    EXPECT_NEAR(sounds->soundVolume, sounds->GetDefaultSoundVolume(), 0.002f) << "volumes follow on the next frame";
    Click(options->cancelButton);
    EXPECT_NEAR(sounds->soundVolume, 0.3f, 0.0001f);
    EXPECT_NEAR(sounds->musicVolume, 0.6f, 0.0001f);
    EXPECT_EQ(engine->config->GetValueString("v_mode"), "640x480x16");
    EXPECT_FALSE(engine->config->GetBool("v_fullscreen"));
    EXPECT_EQ(engine->config->GetInt("r_graphics_quality"), 0);
    EXPECT_NEAR(Value("c_bat_speed"), 0.9f, 0.0001f);
    EXPECT_FALSE(VideoModeCommandIssued());
    ExpectClosed();
}

// The mouse speed slider keeps steps: Done writes the speed as it was read
// (or the exact default after Defaults) while the slider was not moved, into
// the settings and the profile, and a moved slider's own value otherwise.
TEST_F(OptionsWindowPointerTest, DoneKeepsTheMouseSpeedAsReadWhileItsSliderIsNotMoved)
{
    struct Case {
        const char* name;
        const char* read;
        bool defaults;
        float dragTo;
    };
    const Case cases[] = {
        {"not moved", "0.7071", false, -1.0f},
        {"not moved, another value", "0.123", false, -1.0f},
        {"defaults", "0.9", true, -1.0f},
        {"moved", "0.7071", false, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->config->SetValue("v_mode", "800x600x32");
        engine->config->SetValue("v_fullscreen", "0");
        engine->config->SetValue("c_bat_speed", c.read);
        OpenOptions();
        if (c.defaults) {
            Click(options->defaultsButton);
            Click(options->fullscreenBox);
        }
        if (c.dragTo >= 0.0f)
            Drag(options->mouseSpeedSlider, c.dragTo);
        Click(options->doneButton);
        ExpectClosed();
        if (c.dragTo >= 0.0f) {
            // The moved value as six decimals carry it.
            const float moved = options->mouseSpeedSlider->value;
            EXPECT_LT(moved, 0.4f);
            EXPECT_NEAR(engine->config->GetFloat("c_bat_speed"), moved, 0.000001f);
            EXPECT_NEAR(SavedSettings().batSpeed, moved, 0.000001f);
            continue;
        }
        const float expected =
            c.defaults ? std::stof(engine->config->GetDefaultString("c_bat_speed")) : std::stof(c.read);
        EXPECT_EQ(engine->config->GetFloat("c_bat_speed"), expected);
        EXPECT_EQ(SavedSettings().batSpeed, expected);
    }
}

TEST_F(OptionsWindowPointerTest, HoldingTheSoundSliderPlaysTheTestSoundUntilReleased)
{
    OpenOptions();
    EXPECT_NE(sounds->GetSoundState(GameTools::SoundVolumeSlider), VantorEngine::SoundState::Playing);
    Drag(options->soundSlider, 0.4f, false);
    EXPECT_EQ(sounds->GetSoundState(GameTools::SoundVolumeSlider), VantorEngine::SoundState::Playing)
        << "playing while held";
    Button(false);
    Frames(3);
    EXPECT_NE(sounds->GetSoundState(GameTools::SoundVolumeSlider), VantorEngine::SoundState::Playing)
        << "stopped when released";
}

// Slow frames: one frame reads two clicks 100 ms apart, or a click whose
// pointer has left the widget by then; each click counts where it was made.
TEST_F(OptionsWindowPointerTest, EveryClickOnTheArrowsTheBoxAndTheSliderCountsWhereItWasMade)
{
    engine->config->SetValue("v_mode", "640x480x16");
    engine->config->SetValue("v_fullscreen", "1");
    engine->config->SetValue("r_graphics_quality", "0");
    OpenOptions();
    Settle(options->control.get());
    const VantorEngine::Vector2 away(20, 580);
    // Clicks at a point, each held 20 ms and 100 ms after the one before,
    // read by one frame after the pointer was taken away.
    const auto clicksAt = [&](VantorEngine::Vector2 at, int count) {
        PointAt(at.x, at.y);
        const uint32_t first = serverTime + 1000;
        for (int i = 0; i < count; ++i) {
            Button(true, first + 100 * uint32_t(i));
            Button(false, first + 100 * uint32_t(i) + 20);
        }
        PointAt(away.x, away.y);
        Frames(3);
    };
    const auto clicks = [&](const VantorEngine::GUIWindow* widget, int count) { clicksAt(Centre(widget), count); };
    clicks(options->qualityRight, 2);
    EXPECT_EQ(options->graphicsQuality, 2);
    clicks(options->qualityLeft, 1);
    EXPECT_EQ(options->graphicsQuality, 1);
    clicks(options->resolutionRight, 2);
    EXPECT_EQ(options->resolutionIndex, 2u);
    clicks(options->colourDepthRight, 1);
    EXPECT_EQ(options->colourDepth, 32);
    clicks(options->fullscreenBox, 1);
    EXPECT_FALSE(options->fullscreenBox->checked);
    clicks(options->fullscreenBox, 3);
    EXPECT_TRUE(options->fullscreenBox->checked);
    // A slider ends at the value clicked.
    const VantorEngine::Vector2 track = options->musicSlider->GetAbsolutePosition();
    clicksAt(VantorEngine::Vector2(track.x + 16.0f + 0.8f * 226.0f, track.y + 16.0f), 1);
    EXPECT_NEAR(options->musicSlider->value, 0.8f, 0.01f);
    EXPECT_NEAR(sounds->musicVolume, options->musicSlider->value, 0.002f);
}

TEST_F(HelpWindowPointerTest, ThePagesTurnBothWaysWithinTheirRangeAndShowTheirModels)
{
    OpenHelp();
    const auto shownIllustrations = [this] {
        int count = 0;
        for (const HelpIllustration* illustration : help->illustrations)
            count += illustration->window->IsShown() ? 1 : 0;
        return count;
    };
    // Models per page, 1 to 9; none on the how-to-play and credits pages.
    const int perPage[13] = {0, 8, 2, 5, 3, 1, 12, 9, 5, 5, 0, 0, 0};
    ASSERT_EQ(help->illustrations.size(), 50u);
    for (const HelpIllustration* illustration : help->illustrations)
        EXPECT_NE(illustration->model, nullptr);

    EXPECT_EQ(help->page, 0);
    EXPECT_FALSE(help->previousButton->IsShown());
    EXPECT_TRUE(help->nextButton->IsShown());
    Settle(help->pageFade);
    SaveScreen("help_page_0");
    EXPECT_GT(Light(144 + 20, 27 + 100, 144 + 492, 27 + 335), 1500) << "how to play";
    for (int page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        Click(help->nextButton);
        EXPECT_EQ(help->page, page);
        EXPECT_EQ(shownIllustrations(), perPage[page]);
        EXPECT_TRUE(help->previousButton->IsShown());
        EXPECT_EQ(help->nextButton->IsShown(), page < 12);
        Settle(help->pageFade);
        SaveScreen("help_page_" + std::to_string(page));
        EXPECT_GT(Light(144 + 20, 27 + 335, 144 + 492, 27 + 380), 150) << "title";
        EXPECT_GT(Light(144 + 20, 27 + 80, 144 + 492, 27 + 335), 400) << "text";
    }
    // Past the last page nothing turns: the Next button is gone.
    const VantorEngine::Vector2 next = Centre(help->nextButton);
    ClickAt(next.x, next.y);
    EXPECT_EQ(help->page, 12);
    for (int page = 11; page >= 0; --page) {
        SCOPED_TRACE(page);
        Click(help->previousButton);
        EXPECT_EQ(help->page, page);
        EXPECT_EQ(shownIllustrations(), perPage[page]);
        EXPECT_EQ(help->previousButton->IsShown(), page > 0);
        EXPECT_TRUE(help->nextButton->IsShown());
    }
    Click(help->backButton);
    EXPECT_FALSE(help->root->IsShown());
    Frames(2);
    EXPECT_TRUE(menu->mainMenuWindow->root->IsShown());
    // Shown again, it opens at the first page.
    Click(menu->mainMenuWindow->helpButton);
    EXPECT_EQ(help->page, 0);
}

TEST_F(HelpWindowPointerTest, TheModelsTurnAndTheMineSitsInItsHolder)
{
    OpenHelp();
    Click(help->nextButton);
    Frames(4);
    SaveScreen("help_blocks_a");
    std::vector<GUITest::Rgb> before;
    for (int y = 0; y < int(height); ++y)
        for (int x = 0; x < int(width); ++x)
            before.push_back(At(x, y));
    const float angle = help->spinAngle;
    Frames(3);
    SaveScreen("help_blocks_b");
    EXPECT_LT(help->spinAngle, angle) << "the models turn";
    // The turning blocks change the pixels where they stand.
    int changed = 0;
    for (int y = 27 + 270; y < 27 + 330; ++y)
        for (int x = 144 + 30; x < 144 + 480; ++x) {
            const GUITest::Rgb a = before[size_t(y) * width + x];
            const GUITest::Rgb b = At(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
        }
    EXPECT_GT(changed, 100);
    // The mine and the glows share their companions' centring offsets.
    const HelpIllustration* holder = help->illustrations[15];
    const HelpIllustration* mine = help->illustrations[16];
    EXPECT_EQ(mine->offset.x, holder->offset.x);
    EXPECT_EQ(mine->offset.y, holder->offset.y);
    EXPECT_EQ(mine->offset.z, holder->offset.z);
    for (int row = 0; row < 3; ++row) {
        const HelpIllustration* chest0 = help->illustrations[19 + row * 4 + 2];
        const HelpIllustration* glow = help->illustrations[19 + row * 4 + 3];
        EXPECT_EQ(glow->offset.z, chest0->offset.z) << row;
    }
}

} // namespace MenusTest
