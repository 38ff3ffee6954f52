// The screensaver's settings in every language, as the main menu's
// screensaver page shows them and as the screensaver program's settings mode
// shows them: every control (arrows, check box, slider, buttons) and every
// label stands wholly clear of the aquarium picture and of every other
// control, and inside the window; the labels' colons are set as the
// language sets its marks. The rectangles are read from the real
// window built over the built data set; the picture's is the opaque part of
// the thumbnail the window shows. A picture per language and use is left in
// the build folder.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/Typography.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace MenusTest {

using Corvalid::GUIAquariumWindow;
using Corvalid::GUIMenuText;
using Corvalid::GUIScreensaverOptionsWindow;
using Corvalid::GUIScreensaverWindow;
using VantorEngine::GUIWindow;

// A rectangle in the options window's root, from its bottom-left corner.
struct Box {
    float left, bottom, right, top;
};
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.bottom << ") to (" << b.right << ", " << b.top << ")";
}
// Sharing an edge is not an overlap.
bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}
bool Inside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}
Box Of(const GUIWindow* window)
{
    return {window->position.x, window->position.y, window->position.x + window->size.x,
            window->position.y + window->size.y};
}

class ScreensaverOptionsWindowLayoutTest : public MenusFixture {
protected:
    void TearDown() override
    {
        settings.reset();
        page.reset();
        aquarium.reset();
        MenusFixture::TearDown();
    }
    void BeforeEngine() override
    {
        if (page) {
            page->Update();
            page->Render();
        }
        if (settings) {
            settings->Update();
            settings->Render();
        }
    }

    // The part of the picture window that shows: the opaque pixels of the
    // thumbnail's opacity picture, scaled onto the window.
    Box PictureBox(const GUIScreensaverOptionsWindow& options)
    {
        VantorEngine::Image opacity;
        const std::string name =
            "data\\textures\\" + GUIScreensaverOptionsWindow::ThumbnailOpacityPicture(options.aquariumIndex);
        EXPECT_TRUE(opacity.Load(engine->fileManager, engine->log, engine->memoryManager, name)) << name;
        Box opaque{1e9f, 1e9f, -1e9f, -1e9f};
        for (uint32_t y = 0; y < opacity.height; ++y)
            for (uint32_t x = 0; x < opacity.width; ++x)
                if (opacity.Pixel(x, y)[0] >= 128) {
                    opaque.left = std::min(opaque.left, float(x));
                    opaque.right = std::max(opaque.right, float(x + 1));
                    opaque.bottom = std::min(opaque.bottom, float(y));
                    opaque.top = std::max(opaque.top, float(y + 1));
                }
        EXPECT_LT(opaque.left, opaque.right) << name << " shows nothing";
        const GUIWindow* window = options.pictureWindow;
        const float sx = window->size.x / float(std::max(opacity.width, 1u));
        const float sy = window->size.y / float(std::max(opacity.height, 1u));
        return {window->position.x + opaque.left * sx, window->position.y + opaque.bottom * sy,
                window->position.x + opaque.right * sx, window->position.y + opaque.top * sy};
    }

    // A text drawn with its bottom-left corner at (x, y) in the root.
    Box TextBox(int32_t font, const std::u16string& text, float x, float y)
    {
        return {x, y, x + GUIMenuText::Width(fonts.get(), font, text),
                y + GUIMenuText::Font(fonts.get(), font)->height};
    }
    Box Centred(int32_t font, const std::u16string& text, float centreX, float y)
    {
        const float width = GUIMenuText::Width(fonts.get(), font, text);
        return TextBox(font, text, centreX - width / 2.0f, y);
    }

    // Every control and label of the shown window where the window draws it
    // (the labels as its Render places them), and what shows of the picture;
    // checked against each other and against the room the window has.
    void CheckLayout(const GUIScreensaverOptionsWindow& options, const Box& room)
    {
        struct Item {
            std::string what;
            Box box;
            // A button's label lies on its own button.
            int onButton = -1;
        };
        const auto label = [&](const char* key) { return texts->GetLabel(key); };
        const float middle = options.root->size.x / 2.0f;
        const Box picture = PictureBox(options);
        std::vector<Item> items = {
            {"aquarium picture", picture},
            {"aquarium left", Of(options.aquariumLeft)},
            {"aquarium right", Of(options.aquariumRight)},
            {"exit mode left", Of(options.exitModeLeft)},
            {"exit mode right", Of(options.exitModeRight)},
            {"show cursor box", Of(options.showCursorBox)},
            {"music slider", Of(options.musicSlider)},
            {"SCREENSAVER_OPTIONS_SELECT_BACKGROUND",
             TextBox(GUIMenuText::FontBody, label("SCREENSAVER_OPTIONS_SELECT_BACKGROUND"), 21.0f, 300.0f)},
            {"SCREENSAVER_OPTIONS_SHOW_CURSOR",
             TextBox(GUIMenuText::FontBody, label("SCREENSAVER_OPTIONS_SHOW_CURSOR"), 23.0f, 176.0f)},
            {"OPTIONS_MUSIC_VOLUME", TextBox(GUIMenuText::FontBody, label("OPTIONS_MUSIC_VOLUME"), 23.0f, 145.0f)},
            {"SCREENSAVER_OPTIONS_EXIT_ON",
             Centred(GUIMenuText::FontBody, label("SCREENSAVER_OPTIONS_EXIT_ON"), middle, 104.0f)},
            {"OPTIONS_TITLE", Centred(GUIMenuText::FontTitle, texts->GetText("OPTIONS_TITLE"), middle, 345.0f)},
        };
        // Each exit mode's name in turn, between its arrows.
        const GUIWindow* value = options.exitModeValue;
        for (int32_t mode = 0; mode < GUIScreensaverOptionsWindow::ExitModeCount; ++mode) {
            const std::string key = GUIScreensaverOptionsWindow::ExitModeKey(mode);
            items.push_back({key, Centred(GUIMenuText::FontBody, texts->GetText(key),
                                          value->position.x + value->size.x / 2.0f, value->position.y + 5.0f)});
        }
        for (const auto& [key, button] :
             {std::pair{"OPTIONS_DONE", options.doneButton}, std::pair{"OPTIONS_DEFAULTS", options.defaultsButton},
              std::pair{"OPTIONS_CANCEL", options.cancelButton}}) {
            items.push_back({std::string(key) + " button", Of(button)});
            const float height = GUIMenuText::Font(fonts.get(), GUIMenuText::FontButton)->height;
            items.push_back(
                {key,
                 Centred(GUIMenuText::FontButton, texts->GetText(key), button->position.x + button->size.x / 2.0f,
                         button->position.y + (button->size.y - height) / 2.0f),
                 int(items.size()) - 1});
        }
        // Whether a mode's name overlaps another mode's does not matter: one shows at a time.
        const auto exitModes = [](const Item& a, const Item& b) {
            const std::string prefix = "SCREENSAVER_OPTIONS_EXIT_ON_";
            return a.what.rfind(prefix, 0) == 0 && b.what.rfind(prefix, 0) == 0;
        };

        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            EXPECT_TRUE(Inside(item.box, room)) << item.what << " at " << item.box << " leaves the window " << room;
            if (item.onButton >= 0) {
                // Clear of the button's rounded ends.
                const Box& button = items[size_t(item.onButton)].box;
                EXPECT_TRUE(Inside(item.box, {button.left + 8.0f, button.bottom, button.right - 8.0f, button.top}))
                    << item.what << " at " << item.box << " is not on its button " << button;
            }
            for (size_t k = i + 1; k < items.size(); ++k) {
                const Item& other = items[k];
                if (other.onButton == int(i) || exitModes(item, other))
                    continue;
                EXPECT_FALSE(Overlap(item.box, other.box))
                    << item.what << " at " << item.box << " overlaps " << other.what << " at " << other.box;
            }
        }
    }

    // The four labels as the window drew them, each with the colon it adds
    // set as the language sets its marks ("Afficher le pointeur :").
    void CheckDrawnLabels(const char* language)
    {
        const std::vector<std::u16string> labels =
            TestSupport::TextsWith(TestSupport::DrawnTexts(*engine->guiManager), u':');
        EXPECT_EQ(labels.size(), 4u);
        for (const std::u16string& label : labels)
            EXPECT_THAT(TestSupport::MarksSetOtherwise(language, label), ::testing::IsEmpty())
                << ::testing::PrintToString(label);
    }

    void UseLanguage(const char* language)
    {
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), language, false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, language);
    }

    std::unique_ptr<GUIAquariumWindow> aquarium;
    std::unique_ptr<GUIScreensaverWindow> page;
    std::unique_ptr<GUIScreensaverOptionsWindow> settings;
};

const char* const Languages[] = {"en", "ge", "fr", "sp", "it", "ru"};

// On the main menu's screensaver page, over the aquarium: the whole window
// lies on the 800 x 600 screen, so its room is its own frame.
TEST_F(ScreensaverOptionsWindowLayoutTest, OnTheScreensaverPageEveryControlStandsClearInEachLanguage)
{
    for (const char* language : Languages) {
        SCOPED_TRACE(language);
        page.reset();
        aquarium.reset();
        UseLanguage(language);
        aquarium = std::make_unique<GUIAquariumWindow>(engine.get(), helper.get(), nullptr);
        page = std::make_unique<GUIScreensaverWindow>(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr,
                                                      aquarium.get());
        page->Show(true);
        // As the page's Options button does.
        page->pageWindow->flags &= ~VantorEngine::GUIWindowFlags::Visible;
        page->pageWindow->UpdateVisibility();
        GUIScreensaverOptionsWindow& options = *page->optionsWindow;
        options.Show(true);
        options.control->elapsed = 1.0f;
        GameFrame();
        GameFrame();
        SaveScreen(std::string("screensaver_options_") + language);
        ASSERT_TRUE(options.root->IsShown());
        CheckLayout(options, {0.0f, 0.0f, options.root->size.x, options.root->size.y});
        CheckDrawnLabels(language);
    }
}

// In the screensaver program's settings mode the window has no parent and
// the interface is the host window's 495 x 392: what shows of the frame is
// the room.
TEST_F(ScreensaverOptionsWindowLayoutTest, InTheSettingsProgramEveryControlStandsClearInEachLanguage)
{
    constexpr float HostWidth = 495.0f, HostHeight = 392.0f;
    VantorEngine::Camera* camera = engine->guiManager->camera;
    const float width = camera->width, height = camera->height;
    camera->width = HostWidth;
    camera->height = HostHeight;
    for (const char* language : Languages) {
        SCOPED_TRACE(language);
        settings.reset();
        UseLanguage(language);
        settings = std::make_unique<GUIScreensaverOptionsWindow>(nullptr, texts.get(), engine.get(), helper.get(),
                                                                 fonts.get(), nullptr, nullptr);
        settings->Show(true);
        settings->control->elapsed = 1.0f;
        GameFrame();
        GameFrame();
        SaveScreen(std::string("screensaver_settings_") + language);
        const VantorEngine::Vector2 at = settings->root->GetAbsolutePosition();
        const VantorEngine::Vector2 size = settings->root->size;
        CheckLayout(*settings, {std::max(0.0f, -at.x), std::max(0.0f, -at.y), std::min(size.x, HostWidth - at.x),
                                std::min(size.y, HostHeight - at.y)});
        CheckDrawnLabels(language);
    }
    settings.reset();
    camera->width = width;
    camera->height = height;
}

} // namespace MenusTest
