// A row of a window that shows a label and a value, "Graphics quality: High",
// reads as one phrase: in Russian the value is a word that agrees with the
// noun of its label ("Графика: Высокая", "Сложность: Средняя"), for every
// value the window can show there.
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "gametools/GameTexts.h"
#include "tests/gametools/GameToolsFixture.h"
#include "tests/support/Typography.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvalid::GUIContinueGameWindow;
using Corvalid::GUIOptionsWindow;
using TestSupport::RussianGender;

class LabelledValuesTest : public GameToolsTests::GameToolsFixture {
protected:
    void SetUp() override { ContentKit::WriteTextsData(install.Path()); }
};

TEST_F(LabelledValuesTest, RussianValuesAgreeWithTheNounOfTheirLabel)
{
    GameTools::GameTexts texts(&log, &files, "ru");
    struct Row {
        const char* label;
        std::vector<const char*> values;
    };
    const Row rows[] = {
        {"OPTIONS_GRAPHICS_QUALITY",
         {GUIOptionsWindow::QualityKey(0), GUIOptionsWindow::QualityKey(1), GUIOptionsWindow::QualityKey(2)}},
        {"CONTINUE_GAME_DIFFICULTY",
         {GUIContinueGameWindow::DifficultyKey(0), GUIContinueGameWindow::DifficultyKey(1),
          GUIContinueGameWindow::DifficultyKey(2)}},
    };
    for (const Row& row : rows) {
        const std::vector<std::u16string> label = TestSupport::RussianWords(texts.GetText(row.label));
        ASSERT_FALSE(label.empty()) << row.label;
        const auto noun = TestSupport::RussianNouns().find(label.back());
        ASSERT_NE(noun, TestSupport::RussianNouns().end()) << row.label << " ends in a noun of known gender";
        for (const char* value : row.values) {
            ASSERT_NE(value, nullptr) << row.label;
            const std::vector<std::u16string> words = TestSupport::RussianWords(texts.GetText(value));
            ASSERT_FALSE(words.empty()) << value;
            // An adverb ("Средне") or a word of another gender does not read
            // as a phrase with the label.
            EXPECT_EQ(TestSupport::RussianGenderOf(words.front()), noun->second)
                << row.label << " " << value << ": " << ::testing::PrintToString(texts.GetText(value));
        }
    }
}

} // namespace
