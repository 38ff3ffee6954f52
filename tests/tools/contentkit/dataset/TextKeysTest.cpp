// Every text key the programs' code asks for by name is in the texts: a key
// the texts lack draws "UNKNOWN" without a word in the log. The keys are read
// from the code itself (GetText("KEY") and GetTextNumbered("PREFIX_", n)),
// so that a key added to a window is checked without a list to keep.
#include "tools/contentkit/dataset/TextsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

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

} // namespace
