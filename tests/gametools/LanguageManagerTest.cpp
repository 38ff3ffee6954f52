/*
 * Checks which language LanguageManager chooses from the registry, the user's locale and the data
 * files that are installed. The choice is made in the constructor, so each test first sets the
 * registry values, environment and files, then builds the manager and reads chosen. A machine
 * value comes before a user value, and the locale counts only when neither is there. If the
 * language asked for is not installed, the first installed one in the table's order is taken: en,
 * ru, ge, fr, it, sp. Registry files, environment and locale belong to the whole process, so the
 * fixture points them at test values and sets them back.
 */
#include "gametools/LanguageManager.h"

#include "gametools/RegistryAccess.h"
#include "platform/registry/Registry.h"
#include "tests/gametools/GameToolsFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using GameTools::LanguageManager;
using platform::Registry;
using platform::RegistryRoot;

class LanguageManagerTest : public GameToolsTests::GameToolsFixture {
protected:
    // Both registry roots are kept in files inside the test's own folder, so values from one test
    // cannot reach another.
    void SetUp() override { platform::SetRegistryFiles(install.File("machine.reg"), install.File("user.reg")); }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the registry no longer points into
        // the folder when that is removed.
        platform::SetRegistryFiles("", "");
        std::setlocale(LC_ALL, "C");
    }

    // The host's own locale must not choose for the tests that do not set one.
    TestSupport::ScopedEnvironment noAll{"LC_ALL", nullptr};
    // A null value leaves the variable unset. As members, these guards act before SetUp and until
    // after TearDown.
    TestSupport::ScopedEnvironment noMessages{"LC_MESSAGES", nullptr};
    TestSupport::ScopedEnvironment noLang{"LANG", nullptr};

    // Empty files will do, since the choice depends only on their being there. Without the texts
    // file the language is only half installed.
    void Install(const std::string& code, bool withTexts = true)
    {
        install.Write("data/fonts_" + code + ".ini", "");
        if (withTexts)
            install.Write("data/texts_" + code + ".ini", "");
    }

    // The key is created before the value is written into it. A failed ASSERT leaves only this
    // helper, not the test that called it. The registry files must already be set, or the value
    // goes elsewhere.
    static void SetLanguage(RegistryRoot root, const std::string& code)
    {
        ASSERT_TRUE(Registry::CreateKey(root, GameTools::ProductKey()));
        ASSERT_TRUE(Registry::WriteString(root, GameTools::ProductKey(), "Language", code));
    }

    // A value of another type than string, as a settings tool could leave it.
    void SetNumericLanguage(const std::string& rootFile)
    {
        // Written straight into the registry file, since SetLanguage can only store strings. The
        // number is the table's lcid for French, so a reader that took it as a language would show
        // itself by choosing "fr".
        install.Write(rootFile, "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tD\t1036\n");
    }
};

TEST_F(LanguageManagerTest, TheLanguageFollowsTheRegistryAndTheInstalledData)
{
    struct Case {
        const char* what;
        std::string machineValue; // empty: none
        std::string userValue;
        std::vector<std::string> installed;
        std::string expected;
        // What the log says when the language asked for, or English when
        // none was, is not the one chosen: the language, its missing file
        // as a path from the root, and what is used instead. Empty: nothing.
        std::string said;
    };
    // The table's order decides, not the order of the installed list: with "sp" and "ge" there,
    // "ge" comes first. "de" is no code of the table, where German is "ge", so it counts as not
    // installed. With no data at all, chosen is still English and not null, and the log says that
    // nothing is installed.
    const Case cases[] = {
        {"machine value in upper case", "FR", "", {"en", "fr"}, "fr", ""},
        {"machine value not installed: first installed", "de", "", {"en", "it"}, "en",
         "Language \"de\" is not installed (\"@/data/fonts_de.ini\" is missing): english (\"en\") is used instead"},
        {"no value, only Russian installed", "", "", {"ru"}, "ru",
         "Language \"en\" is not installed (\"@/data/fonts_en.ini\" is missing): russian (\"ru\") is used instead"},
        {"no data at all", "", "", {}, "en",
         "Language \"en\" is not installed (\"@/data/fonts_en.ini\" is missing): no language is installed"},
        {"no value: table order decides", "", "", {"sp", "ge"}, "ge",
         "Language \"en\" is not installed (\"@/data/fonts_en.ini\" is missing): german (\"ge\") is used instead"},
        {"machine value wins over the user's", "it", "ru", {"ru", "it"}, "it", ""},
        {"user value when the machine has none", "", "ru", {"en", "ru"}, "ru", ""},
        {"a machine value not installed hides even an installed user's", "sp", "it", {"it", "ru"}, "ru",
         "Language \"sp\" is not installed (\"@/data/fonts_sp.ini\" is missing): russian (\"ru\") is used instead"},
    };
    for (const Case& c : cases) {
        log.ClearFrameMessages();
        // A folder for each case, so that files and registry values of earlier cases do not count
        // in this one.
        TestSupport::TempFolder folder;
        VantorEngine::FileManager caseFiles(&log, &memory, folder.Path(), "Data");
        // Must come before SetLanguage, which writes to whichever files are set at that moment.
        platform::SetRegistryFiles(folder.File("machine.reg"), folder.File("user.reg"));
        if (!c.machineValue.empty())
            SetLanguage(RegistryRoot::LocalMachine, c.machineValue);
        if (!c.userValue.empty())
            SetLanguage(RegistryRoot::CurrentUser, c.userValue);
        for (const std::string& code : c.installed) {
            folder.Write("data/fonts_" + code + ".ini", "");
            folder.Write("data/texts_" + code + ".ini", "");
        }
        LanguageManager languages(&caseFiles);
        ASSERT_NE(languages.chosen, nullptr) << c.what;
        EXPECT_EQ(languages.chosen->code, c.expected) << c.what;
        std::vector<std::string> errors;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                errors.push_back(message.text);
        if (c.said.empty()) {
            // errors.front() is evaluated only when the check fails, and then the list is not
            // empty.
            EXPECT_TRUE(errors.empty()) << c.what << ": " << errors.front();
            continue;
        }
        std::string said = c.said;
        // The folder's path is known only now, so it replaces the "@" of the table. Every text
        // that is not empty needs one: without it find gives npos and replace throws.
        said.replace(said.find('@'), 1, folder.Path());
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(said), std::string::npos) << c.what << ": " << errors[0];
    }
}

// Only the texts file of English is there: the fonts file is named as
// missing, and a texts file alone does not make English installed.
TEST_F(LanguageManagerTest, TheMissingFileOfALanguageIsNamed)
{
    install.Write("data/texts_en.ini", "");
    Install("ru");
    LanguageManager languages(&files);
    EXPECT_EQ(languages.chosen->code, "ru");
    bool said = false;
    // Any message that names the file will do; the path is written with forward slashes from the
    // installation root.
    for (const auto& message : log.FrameMessagesCopy())
        said = said || message.text.find("(\"" + install.Path() + "/data/fonts_en.ini\" is missing)") != std::string::npos;
    EXPECT_TRUE(said);
}

// Russian is asked for and also stands before Italian in the table, yet has only its fonts file.
// It must be passed over both as the wanted language and in the search for the first installed
// one.
TEST_F(LanguageManagerTest, ALanguageNeedsBothItsFiles)
{
    Install("ru", false);
    Install("it");
    SetLanguage(RegistryRoot::LocalMachine, "ru");
    LanguageManager languages(&files);
    EXPECT_EQ(languages.chosen->code, "it");
}

// The three installed languages tell the outcomes apart: "it" means the number was passed over and
// the user's value read, "en" that the search fell back to the first installed, "fr" that the
// number was taken as an lcid.
TEST_F(LanguageManagerTest, AValueThatIsNoStringIsPassedOver)
{
    Install("en");
    Install("fr");
    Install("it");
    SetNumericLanguage("machine.reg");
    SetLanguage(RegistryRoot::CurrentUser, "it");
    LanguageManager languages(&files);
    EXPECT_EQ(languages.chosen->code, "it");
}

// Russian lies loose in the folder and comes before German in the table, so "ge" can be chosen
// only if the packed files are seen. The value in upper case must match as well.
TEST_F(LanguageManagerTest, DataInAPackCountsAsInstalled)
{
    ContentKit::PackWriter pack;
    pack.Add("data\\fonts_ge.ini", "");
    pack.Add("data\\texts_ge.ini", "");
    ASSERT_TRUE(pack.Write(install.File("Data/german.pak")));
    VantorEngine::FileManager packedFiles(&log, &memory, install.Path(), "Data");
    Install("ru");
    SetLanguage(RegistryRoot::CurrentUser, "GE");
    LanguageManager languages(&packedFiles);
    EXPECT_EQ(languages.chosen->code, "ge");
}

// The table is complete even with nothing installed. Its order is checked because it decides which
// language stands in for another, so moving an entry changes the choice.
TEST_F(LanguageManagerTest, LanguagesAreFoundIgnoringCase)
{
    LanguageManager languages(&files);
    ASSERT_EQ(languages.languages.size(), 6u);
    const char* const codes[] = {"en", "ru", "ge", "fr", "it", "sp"};
    const uint32_t lcids[] = {1033, 1049, 1031, 1036, 1040, 1034};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(languages.languages[i].code, codes[i]);
        EXPECT_EQ(languages.languages[i].lcid, lcids[i]);
    }
    ASSERT_NE(languages.FindLanguage("SP"), nullptr);
    EXPECT_EQ(languages.FindLanguage("SP")->name, "spanish");
    // The lookup knows the table's own codes only: "de" is not taken for "ge", and an empty code
    // gives null instead of a first entry.
    EXPECT_EQ(languages.FindLanguage("de"), nullptr);
    EXPECT_EQ(languages.FindLanguage(""), nullptr);
}

// snprintf takes its decimal mark from the process locale, and French writes a comma. If choosing
// French changed the number format too, this would print "0,225".
TEST_F(LanguageManagerTest, NumbersKeepThePointInTheChosenLanguage)
{
    Install("fr");
    SetLanguage(RegistryRoot::LocalMachine, "fr");
    LanguageManager languages(&files);
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", 0.225);
    EXPECT_STREQ(text, "0.225");
}

TEST_F(LanguageManagerTest, WithoutARegistryValueTheUsersLocaleChooses)
{
    struct Case {
        const char* what;
        const char* lcAll;
        const char* lang;
        std::string registryValue; // empty: none
        std::vector<std::string> installed;
        std::string expected;
    };
    // Locales name languages by their standard codes, so "de_DE" must become "ge" and "es_ES" must
    // become "sp"; the encoding after the dot may be absent. A locale outside the table, such as
    // Dutch or "C", leaves the choice to the table's order. In the last case Italian is installed
    // and is the user's locale, but a registry value is there, so the locale is not asked and "ru"
    // comes first.
    const Case cases[] = {
        {"Russian locale", nullptr, "ru_RU.UTF-8", "", {"en", "ru"}, "ru"},
        {"German locale", nullptr, "de_DE.UTF-8", "", {"en", "ge"}, "ge"},
        {"Spanish locale", nullptr, "es_ES.UTF-8", "", {"en", "sp", "fr"}, "sp"},
        {"French locale", nullptr, "fr_FR", "", {"en", "fr"}, "fr"},
        {"Italian locale", nullptr, "it_IT.UTF-8", "", {"en", "it"}, "it"},
        {"English locale", nullptr, "en_US.UTF-8", "", {"ru", "en"}, "en"},
        {"LC_ALL before LANG", "it_IT.UTF-8", "ru_RU.UTF-8", "", {"ru", "it"}, "it"},
        {"locale language not installed: first installed", nullptr, "fr_FR.UTF-8", "", {"ru", "it"}, "ru"},
        {"locale of another language: first installed", nullptr, "nl_NL.UTF-8", "", {"sp", "ge"}, "ge"},
        {"C locale: first installed", nullptr, "C", "", {"it", "fr"}, "fr"},
        {"a registry value wins over the locale", nullptr, "ru_RU.UTF-8", "it", {"ru", "it"}, "it"},
        {"a registry value not installed: first installed, not the locale",
         nullptr,
         "it_IT.UTF-8",
         "sp",
         {"ru", "it"},
         "ru"},
    };
    for (const Case& c : cases) {
        TestSupport::TempFolder folder;
        VantorEngine::FileManager caseFiles(&log, &memory, folder.Path(), "Data");
        platform::SetRegistryFiles(folder.File("machine.reg"), folder.File("user.reg"));
        if (!c.registryValue.empty())
            SetLanguage(RegistryRoot::CurrentUser, c.registryValue);
        for (const std::string& code : c.installed) {
            folder.Write("data/fonts_" + code + ".ini", "");
            folder.Write("data/texts_" + code + ".ini", "");
        }
        // Both guards must outlive the constructor below, which reads the environment. At the end
        // of the round they put back the unset state made by the fixture, and LC_MESSAGES stays
        // unset throughout, so only these two variables can decide.
        TestSupport::ScopedEnvironment all("LC_ALL", c.lcAll);
        TestSupport::ScopedEnvironment lang("LANG", c.lang);
        LanguageManager languages(&caseFiles);
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(languages.chosen, nullptr) << c.what;
        EXPECT_EQ(languages.chosen->code, c.expected) << c.what;
    }
}

} // namespace
