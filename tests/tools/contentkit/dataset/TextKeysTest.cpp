// Every text key the programs' code asks for by name is in the texts: a key
// the texts lack draws "UNKNOWN" without a word in the log. The keys are read
// from the code itself (GetText("KEY") and GetTextNumbered("PREFIX_", n)),
// so that a key added to a window is checked without a list to keep.
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "gametools/GameTexts.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadSource(const std::string& relative)
{
    std::ifstream in(fs::path(SALTMERE_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct KeyUse {
    std::string key;
    std::string where;
    bool numbered = false;
};

std::vector<KeyUse> KeysAskedFor()
{
    const std::regex call(R"re(GetText(Numbered)?\(\s*"([A-Z0-9_]+)")re");
    std::vector<KeyUse> uses;
    for (const char* folder : {"game", "gametools", "saver"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SALTMERE_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                uses.push_back(
                    {(*it)[2].str(), fs::relative(entry.path(), SALTMERE_SOURCE_DIR).string(), (*it)[1].matched});
        }
    }
    return uses;
}

TEST(TextKeysTest, EveryKeyTheCodeAsksForIsInEveryLanguage)
{
    const std::vector<KeyUse> uses = KeysAskedFor();
    ASSERT_GT(uses.size(), 40u);
    for (const std::string& code : ContentKit::TextsLanguages()) {
        std::set<std::string> keys;
        for (const auto& entry : ContentKit::ReadTextsSource(code))
            keys.insert(entry.first);
        for (const KeyUse& use : uses) {
            // A numbered key is asked for from 0 or 1 on.
            const bool found =
                use.numbered ? keys.count(use.key + "0") || keys.count(use.key + "1") : keys.count(use.key) > 0;
            EXPECT_TRUE(found) << code << " lacks " << use.key << (use.numbered ? "<n>" : "") << ", asked for in "
                               << use.where;
        }
    }
}

// The controls the texts name, by the name the code binds them with, and
// the words each language names them by, in each grammatical form.
struct Control {
    std::string binding;
    std::map<std::string, std::vector<std::u16string>> words;
};

const std::vector<Control>& Controls()
{
    static const std::vector<Control> controls = {
        {"MOUSE1",
         {{"en", {u"left mouse button", u"left button"}},
          {"ru", {u"|лев", u"левую кнопку", u"левой кнопкой", u"левая кнопка"}},
          {"ge", {u"linke Maustaste", u"linken Maustaste"}},
          {"fr", {u"bouton gauche"}},
          {"it", {u"tasto sinistro"}},
          {"sp", {u"botón izquierdo"}}}},
        {"MOUSE2",
         {{"en", {u"right mouse button", u"right button"}},
          {"ru", {u"|прав", u"правую кнопку", u"правой кнопкой", u"правая кнопка"}},
          {"ge", {u"rechte Maustaste", u"rechten Maustaste"}},
          {"fr", {u"bouton droit"}},
          {"it", {u"tasto destro"}},
          {"sp", {u"botón derecho"}}}},
        {"ESCAPE",
         {{"en", {u"|Escape|"}},
          {"ru", {u"|Escape|"}},
          {"ge", {u"|Escape|"}},
          {"fr", {u"|Échap|"}},
          {"it", {u"|Esc|"}},
          {"sp", {u"|Escape|"}}}},
        {"P",
         {{"en", {u"|P|"}}, {"ru", {u"|P|"}}, {"ge", {u"|P|"}}, {"fr", {u"|P|"}}, {"it", {u"|P|"}}, {"sp", {u"|P|"}}}},
    };
    return controls;
}

// What a control does in a level, where the code binds it (the condition
// of the last "if" that asks for pressed keys before the statement that
// acts), and the texts that tell the player so.
struct Action {
    std::string name, file, acts;
    std::vector<std::string> texts;
};

std::set<std::string> Bindings(const Action& action)
{
    const std::string source = ReadSource(action.file);
    const size_t at = source.find(action.acts);
    if (at == std::string::npos)
        return {};
    const std::string before = source.substr(0, at);
    const std::regex condition(R"re(if \(([^{;]*WasKeyPressed[^{;]*)\)\s*\{?)re");
    std::string last;
    for (std::sregex_iterator it(before.begin(), before.end(), condition), end; it != end; ++it)
        last = (*it)[1].str();
    std::set<std::string> bindings;
    const std::regex pressed(R"re(WasKeyPressed\("([A-Z0-9_]+)"\))re");
    for (std::sregex_iterator it(last.begin(), last.end(), pressed), end; it != end; ++it)
        bindings.insert((*it)[1].str());
    return bindings;
}

bool Names(const std::u16string& text, const Control& control, const std::string& language)
{
    for (const std::u16string& word : control.words.at(language))
        if (text.find(word) != std::u16string::npos)
            return true;
    return false;
}

TEST(TextKeysTest, EveryTextThatNamesAKeyOrAButtonNamesWhatTheCodeBinds)
{
    const std::vector<Action> actions = {
        {"launch",
         "game/playfield/GameLogic.cpp",
         "ballManager->RequestLaunch()",
         {"TIP_START_GAME_1", "HELP_HOW_TO_PLAY_12"}},
        {"fire", "game/playfield/GameLogic.cpp", "gun->fireRequest = true", {"TIP_GUNS_1", "HELP_HOW_TO_PLAY_8"}},
        {"game menu",
         "game/ingame/InGameMenu.cpp",
         "inGameWindow->Show(true)",
         {"TIP_START_GAME_3", "HELP_HOW_TO_PLAY_11"}},
        {"pause",
         "game/ingame/InGameMenu.cpp",
         "gameLogic->SetPaused(gameLogic->state != LevelPaused)",
         {"TIP_START_GAME_4", "HELP_HOW_TO_PLAY_11"}},
    };
    // Every control a text names, and the controls of the actions it tells of.
    std::map<std::string, std::set<std::string>> boundFor;
    for (const Action& action : actions) {
        const std::set<std::string> bindings = Bindings(action);
        ASSERT_FALSE(bindings.empty()) << "no key bound for " << action.name << " in " << action.file;
        for (const std::string& key : action.texts)
            boundFor[key].insert(bindings.begin(), bindings.end());
    }
    for (const std::string& language : ContentKit::TextsLanguages()) {
        std::map<std::string, std::u16string> texts;
        for (const auto& entry : ContentKit::ReadTextsSource(language))
            texts[entry.first] = entry.second;
        for (const Action& action : actions) {
            const std::set<std::string> bindings = Bindings(action);
            for (const std::string& key : action.texts) {
                bool named = false;
                for (const Control& control : Controls())
                    named = named || (bindings.count(control.binding) && Names(texts[key], control, language));
                EXPECT_TRUE(named) << language << " " << key << " names no control bound for " << action.name;
            }
        }
        // No text names a mouse button, or a key of the table, that the
        // actions it tells of do not bind.
        for (const auto& [key, text] : texts)
            for (const Control& control : Controls()) {
                if (!Names(text, control, language))
                    continue;
                const auto bound = boundFor.find(key);
                EXPECT_TRUE(bound != boundFor.end() && bound->second.count(control.binding))
                    << language << " " << key << " names " << control.binding
                    << ", which the code does not bind for what the text tells of";
            }
    }
}

// The installed texts files, read as the game reads them, tell the player
// every control of a level in every language: the first tip and the help's
// first page say how to launch the ball, fire a gun, pause and open the game
// menu, each naming its control.
TEST(TextKeysTest, TheInstalledTextsNameTheControlsOfLaunchingFiringPauseAndTheMenu)
{
    TestSupport::TempFolder install;
    ContentKit::WriteTextsData(install.Path());
    VantorEngine::Log log{install.Path(), "texts", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    const struct {
        const char* key;
        const char* action;
        std::vector<std::string> controls; // any one of them
    } cases[] = {
        {"TIP_START_GAME_1", "launch", {"MOUSE1"}},
        {"HELP_HOW_TO_PLAY_12", "launch", {"MOUSE1"}},
        {"TIP_GUNS_1", "fire", {"MOUSE1"}},
        {"HELP_HOW_TO_PLAY_8", "fire", {"MOUSE1"}},
        {"TIP_START_GAME_4", "pause", {"P"}},
        {"HELP_HOW_TO_PLAY_11", "pause", {"P"}},
        {"TIP_START_GAME_3", "game menu", {"ESCAPE", "MOUSE2"}},
        {"HELP_HOW_TO_PLAY_11", "game menu", {"ESCAPE", "MOUSE2"}},
    };
    for (const std::string& language : ContentKit::TextsLanguages()) {
        const GameTools::GameTexts texts(&log, &files, language);
        for (const auto& c : cases) {
            const std::u16string text = texts.GetText(c.key);
            bool named = false;
            for (const Control& control : Controls())
                for (const std::string& binding : c.controls)
                    named = named || (control.binding == binding && Names(text, control, language));
            EXPECT_TRUE(named) << language << " " << c.key << " names no control to " << c.action;
        }
    }
}

} // namespace
