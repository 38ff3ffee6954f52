// The in-game texts that the code puts together, read back as the fonts drew
// them in every language: the panel's "Lives: 3", "Score: 0", "Level: 1-1"
// and the in-game options' labels set the colon they add as the language
// sets its marks ("Vies : 3").
#include "tests/game/ingame/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/InGameMenu.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/Typography.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InGameTests;

class InGameTextsTest : public InGameFixture {
protected:
    // The in-game windows anew, in that language.
    void UseLanguage(const char* language)
    {
        if (menu)
            menu->Show(nullptr, false);
        level.reset();
        menu.reset();
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), language, false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, language);
        menu = std::make_unique<Corvalid::InGameMenu>(engine.get(), helper.get(), fonts.get(), texts.get(), tasks.get(),
                                                      levels.get(), profiles.get(), session.get(), sounds.get(),
                                                      cursor.get());
    }

    // The drawn texts that hold a colon, each checked.
    std::vector<std::u16string> CheckedLabels(const std::string& language)
    {
        const std::vector<std::u16string> labels =
            TestSupport::TextsWith(TestSupport::DrawnTexts(*engine->guiManager), u':');
        for (const std::u16string& label : labels)
            EXPECT_THAT(TestSupport::MarksSetOtherwise(language, label), ::testing::IsEmpty())
                << ::testing::PrintToString(label);
        return labels;
    }
};

TEST_F(InGameTextsTest, ThePanelAndTheOptionsSetTheColonsTheyAddAsEachLanguageDoes)
{
    for (const char* language : {"en", "ge", "fr", "sp", "it", "ru"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        Play(0, 0);
        Step(0.02f, 5);
        // Lives, score and level on the panel.
        EXPECT_EQ(CheckedLabels(language).size(), 3u);

        menu->inGameWindow->Show(true);
        Step(0.1f, 4);
        ASSERT_TRUE(menu->inGameWindow->root->IsShown());
        SavePicture(std::string("ingame_options_") + language);
        // The panel's three and the options' four rows.
        EXPECT_EQ(CheckedLabels(language).size(), 7u);
        menu->inGameWindow->Show(false);
    }
}

} // namespace
