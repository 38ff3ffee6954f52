// The options window in every language: every label, value and button
// text fits the room it is drawn in, measured as the fonts draw them, the
// labels' colons are set as the language sets its marks, and the window is
// left as a picture per language.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/Typography.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MenusTest {

using Corvalid::GUIMenuText;
using Corvalid::GUIOptionsWindow;

class OptionsWindowLayoutTest : public MenusFixture {
protected:
    void TearDown() override
    {
        options.reset();
        MenusFixture::TearDown();
    }
    void BeforeEngine() override
    {
        if (options) {
            options->Update();
            options->Render();
        }
    }

    std::unique_ptr<GUIOptionsWindow> options;
};

// Buttons keep 16 px clear of their rounded ends; the title and the labels
// 32 px clear of what ends their room: the frame's rim for the title, the
// first control of its row for a label (labels start at x 27). A value
// stands between two arrow buttons, whose pictures have their own rim: it
// keeps 4 px clear of each arrow's box.
TEST_F(OptionsWindowLayoutTest, EveryTextOfTheWindowFitsInEachLanguage)
{
    constexpr float LabelLeft = 27.0f;
    for (const char* language : {"en", "ge", "fr", "sp", "it", "ru"}) {
        SCOPED_TRACE(language);
        options.reset();
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), language, false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, language);
        options = std::make_unique<GUIOptionsWindow>(engine.get(), helper.get(), fonts.get(), texts.get(), sounds.get(),
                                                     nullptr, nullptr);
        options->Show(true);
        options->control->elapsed = 1.0f;
        GameFrame();
        GameFrame();
        SaveScreen(std::string("options_") + language);
        // The row labels as the window drew them, each with the colon it
        // adds set as the language sets its marks ("Résolution :").
        const std::vector<std::u16string> labels =
            TestSupport::TextsWith(TestSupport::DrawnTexts(*engine->guiManager), u':');
        EXPECT_EQ(labels.size(), 7u);
        for (const std::u16string& label : labels)
            EXPECT_THAT(TestSupport::MarksSetOtherwise(language, label), ::testing::IsEmpty())
                << ::testing::PrintToString(label);

        struct Place {
            std::u16string text;
            const char* what;
            int32_t font;
            float width;
            float margin;
        };
        const float labelRoom = options->resolutionLeft->position.x - LabelLeft;
        const auto between = [](const VantorEngine::GUIButton* left, const VantorEngine::GUIButton* right) {
            return right->position.x - left->position.x - left->size.x;
        };
        std::vector<Place> places = {
            {texts->GetText("OPTIONS_TITLE"), "OPTIONS_TITLE", GUIMenuText::FontTitle, options->root->size.x, 32.0f},
            {u"1024X768", "the widest resolution", GUIMenuText::FontBody,
             between(options->resolutionLeft, options->resolutionRight), 8.0f},
        };
        for (const auto& [key, button] :
             {std::pair{"OPTIONS_DONE", options->doneButton}, std::pair{"OPTIONS_DEFAULTS", options->defaultsButton},
              std::pair{"OPTIONS_CANCEL", options->cancelButton}})
            places.push_back({texts->GetText(key), key, GUIMenuText::FontButton, button->size.x, 16.0f});
        for (const char* label :
             {"OPTIONS_RESOLUTION", "OPTIONS_COLOR_DEPTH", "OPTIONS_GRAPHICS_QUALITY", "OPTIONS_SOUND_VOLUME",
              "OPTIONS_MUSIC_VOLUME", "OPTIONS_MOUSE_SPEED", "OPTIONS_FULLSCREEN"})
            places.push_back({texts->GetLabel(label), label, GUIMenuText::FontBody, labelRoom, 32.0f});
        for (const char* quality :
             {"OPTIONS_GRAPHICS_QUALITY_LOW", "OPTIONS_GRAPHICS_QUALITY_MEDIUM", "OPTIONS_GRAPHICS_QUALITY_HIGH"})
            places.push_back({texts->GetText(quality), quality, GUIMenuText::FontBody,
                              between(options->qualityLeft, options->qualityRight), 8.0f});

        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            EXPECT_NE(place.text, u"UNKNOWN");
            EXPECT_LE(GUIMenuText::Width(fonts.get(), place.font, place.text), place.width - place.margin);
        }
        options->Show(false);
    }
}

} // namespace MenusTest
