// The texts of the default data set, read back through the game's own reader:
// every key in every language, each written for that language.
#include "gametools/GameTexts.h"

#include "tests/gametools/GameToolsFixture.h"
#include "tests/support/Typography.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ContentKit::TextsSource;

class GameTextsDataSetTest : public GameToolsTests::GameToolsFixture {
protected:
    void SetUp() override { ContentKit::WriteTextsData(install.Path()); }

    static std::map<std::string, std::u16string> Source(const std::string& code)
    {
        const TextsSource source = ContentKit::ReadTextsSource(code);
        return std::map<std::string, std::u16string>(source.begin(), source.end());
    }
};

TEST_F(GameTextsDataSetTest, EveryKeyReadsBackInEveryLanguage)
{
    const std::map<std::string, std::u16string> english = Source("en");
    ASSERT_GT(english.size(), 300u);
    for (const std::string& code : ContentKit::TextsLanguages()) {
        const std::map<std::string, std::u16string> source = Source(code);
        GameTools::GameTexts texts(&log, &files, code);
        EXPECT_EQ(texts.texts.size(), english.size()) << code;
        for (const auto& entry : english) {
            ASSERT_EQ(source.count(entry.first), 1u) << code << " lacks " << entry.first;
            EXPECT_EQ(texts.GetText(entry.first), source.at(entry.first)) << code << " " << entry.first;
            EXPECT_NE(texts.GetText(entry.first), u"UNKNOWN") << code << " " << entry.first;
        }
    }
}

TEST_F(GameTextsDataSetTest, EveryLanguageIsWrittenInItsOwnWords)
{
    const std::map<std::string, std::u16string> english = Source("en");
    // Names, and words that are the same in that language, may match English.
    // The credits name the free software the game is built on as it names itself.
    const std::set<std::u16string> sameEverywhere = {
        u"OK", u"No", u"Normal", u"Torpedo", u"Level", u"Level:", u"libjpeg-turbo", u"libvorbis", u"FreeType"};
    for (const std::string& code : ContentKit::TextsLanguages()) {
        GameTools::GameTexts texts(&log, &files, code);
        for (const auto& entry : english) {
            const std::u16string text = texts.GetText(entry.first);
            std::u16string key(entry.first.begin(), entry.first.end());
            if (key != u"OK") {
                EXPECT_NE(text, key) << code << ": " << entry.first << " is left as its key";
            }
            if (code == "en" || text != entry.second)
                continue;
            const bool name = entry.first.rfind("HELP_CREDITS_", 0) == 0 && text.find(u' ') != std::u16string::npos &&
                              text.find(u"Saltmere") == std::u16string::npos;
            const bool maker = text == u"Brindlecraft";
            EXPECT_TRUE(name || maker || sameEverywhere.count(text))
                << code << ": " << entry.first << " is left in English";
        }
    }
    // The Russian file is read in its own code page: its words are Cyrillic.
    GameTools::GameTexts russian(&log, &files, "ru");
    EXPECT_EQ(russian.GetText("MAIN_MENU_START_GAME"), u"Начать игру");
    GameTools::GameTexts german(&log, &files, "ge");
    EXPECT_EQ(german.GetText("BACK"), u"Zurück");
}

// The line under the level map names the chosen difficulty before its
// colon ("Easy: ...", French with a space before it) with the word its box
// shows.
TEST_F(GameTextsDataSetTest, EachDifficultyLineNamesItsBoxsWord)
{
    const std::pair<const char*, const char*> lines[] = {
        {"START_GAME_DIFFICULTY_EASY_TIP", "DIFFICULTY_EASY"},
        {"START_GAME_DIFFICULTY_NORMAL_TIP", "DIFFICULTY_NORMAL"},
        {"START_GAME_DIFFICULTY_HARD_TIP", "DIFFICULTY_HARD"},
    };
    for (const std::string& code : ContentKit::TextsLanguages()) {
        GameTools::GameTexts texts(&log, &files, code);
        for (const auto& [line, word] : lines) {
            const std::u16string text = texts.GetText(line);
            const size_t colon = text.find(u':');
            ASSERT_NE(colon, std::u16string::npos) << code << " " << line;
            std::u16string named = text.substr(0, colon);
            if (!named.empty() && named.back() == u' ')
                named.pop_back();
            EXPECT_EQ(named, texts.GetText(word)) << code << " " << line;
        }
    }
}

// French sets "!", "?", ":" and ";" off by a space, as every French text
// does; the other languages write them straight after the word.
TEST_F(GameTextsDataSetTest, EachLanguageSpacesItsPunctuationAsItsOtherTextsDo)
{
    for (const std::string& code : ContentKit::TextsLanguages())
        for (const auto& [key, text] : Source(code))
            for (const std::string& fault : TestSupport::MarksSetOtherwise(code, text))
                ADD_FAILURE() << code << " " << key << ": " << fault;
}

// Russian: a word that describes the noun before it (an adjective, the
// "такой" family, a short participle as in "Игра окончена") takes that
// noun's gender.
TEST_F(GameTextsDataSetTest, RussianWordsAgreeInGenderWithTheNounTheyFollow)
{
    for (const auto& [key, text] : Source("ru"))
        for (const std::string& fault : TestSupport::RussianWordsThatDisagree(text))
            ADD_FAILURE() << key << ": " << fault;
}

TEST_F(GameTextsDataSetTest, TheSourcesRefuseWhatTheTextsFileCannotHold)
{
    // Every source line is a key and a text that the reader gives back as written.
    for (const std::string& code : ContentKit::TextsLanguages()) {
        for (const auto& entry : ContentKit::ReadTextsSource(code)) {
            EXPECT_FALSE(entry.second.empty()) << code << " " << entry.first;
            EXPECT_EQ(entry.second.find(u"//"), std::u16string::npos) << code << " " << entry.first;
            EXPECT_NE(entry.second.front(), u' ') << code << " " << entry.first;
            EXPECT_NE(entry.second.back(), u' ') << code << " " << entry.first;
        }
    }
    EXPECT_THROW(ContentKit::ReadTextsSource("xx"), std::runtime_error);

    const char* const refused[] = {
        "TITLE Hello\n",          // no separator
        "Title = Hello\n",        // lower-case key
        "TITLE = \n",             // no text
        "TITLE = a // b\n",       // a comment in the text
        "TITLE = [NOT_A_TEXT]\n", // would read as a key line
        "A = x\nA = y\n",         // a key twice
        "TITLE = \xC3\n",         // broken UTF-8
    };
    for (const char* source : refused)
        EXPECT_THROW(ContentKit::ParseTextsSource(source, "test"), std::runtime_error) << source;
    const ContentKit::TextsSource parsed =
        ContentKit::ParseTextsSource("\xEF\xBB\xBF# comment\r\n\r\n  TITLE = Größe [1]\r\n", "test");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].first, "TITLE");
    EXPECT_EQ(parsed[0].second, u"Größe [1]");
}

} // namespace
