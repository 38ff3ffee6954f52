// The profile windows driven as a player drives them: names typed and
// confirmed with ENTER, buttons and rows clicked through the input seam, and
// what the profile list on disk holds afterwards.
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIProfilesOverflowWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/widgets/GUIMenuText.h"

#include "engine/gui/GUIEditBox.h"
#include "game/widgets/GUIMenuButton.h"
#include "tests/game/menus/MenuWindowFixture.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <filesystem>

namespace MenusTest {

using Corvalid::GUIMenuText;
using platform::DeviceKey::Backspace;
using platform::DeviceKey::Enter;
using platform::DeviceKey::Escape;

namespace {

std::vector<std::u16string> Names(const Corvalid::ProfileManager& list)
{
    std::vector<std::u16string> names;
    for (const auto& profile : list.profiles)
        names.push_back(profile->name);
    return names;
}

std::u16string ActiveName(const Corvalid::ProfileManager& list)
{
    return list.activeProfile ? list.activeProfile->name : u"(none)";
}

} // namespace

class ProfileWindowsTest : public MenuWindowFixture {
protected:
    // Empties the edit box with Backspace and types the text: each press
    // acts in a frame of its own, the text with the last.
    void Retype(VantorEngine::GUIEditBox* box, const std::string& utf8)
    {
        const size_t length = box->text.size();
        for (size_t i = 0; i < length; ++i)
            Press(Backspace);
        Type(utf8);
        Frames(int(std::max<size_t>(length, 1)));
    }
};

class ProfileWindowsPointerTest : public ProfileWindowsTest {};

// The first run: the welcome window reports the typed name without blanks
// around it, and the menu's steps make it the first, active profile on disk.
TEST_F(ProfileWindowsTest, TheWelcomeWindowTakesTheFirstNameAsTyped)
{
    struct Case {
        const char* typed;
        std::u16string name;
    };
    const Case cases[] = {
        {"  Ann  ", u"Ann"},
        {"Мирон", u"Мирон"},
        {"Zoé Tide", u"Zoé Tide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(UsersDataHost());
        Corvalid::ProfileManager& list = OpenProfiles();
        ASSERT_TRUE(list.profiles.empty());
        Corvalid::GUIWelcomeWindow welcome(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
        update = [&] { welcome.Update(); };
        render = [&] { welcome.Render(); };
        welcome.Show(true, u"");
        Settle();
        // Nothing typed: OK shows its disabled frame and ENTER does nothing.
        EXPECT_FALSE(welcome.okButton->enabled);
        EXPECT_EQ(welcome.okButton->GetFrame(), 3.0f);
        Press(Enter);
        MenuFrame();
        EXPECT_EQ(welcome.result, 0);

        Type(c.typed);
        MenuFrame();
        MenuFrame();
        EXPECT_TRUE(welcome.okButton->enabled);
        // ESCAPE is not read by the welcome window.
        Press(Escape);
        MenuFrame();
        EXPECT_EQ(welcome.result, 0);
        Press(Enter);
        MenuFrame();
        ASSERT_EQ(welcome.result, Corvalid::GUIWelcomeWindow::ResultName);
        EXPECT_EQ(welcome.name, c.name);
        MenuFrame();
        EXPECT_EQ(welcome.result, 0);

        // What the main menu does with the name.
        list.SelectOrCreate(welcome.name);
        list.activeProfile = list.FindByName(welcome.name);
        list.Save();
        auto reread = Reread();
        EXPECT_EQ(Names(*reread), std::vector<std::u16string>{c.name});
        EXPECT_EQ(ActiveName(*reread), c.name);
        update = nullptr;
        render = nullptr;
    }
}

TEST_F(ProfileWindowsTest, BlankNamesAndTheEleventhCharacterAreRefused)
{
    OpenProfiles();
    Corvalid::GUIWelcomeWindow welcome(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
    Corvalid::GUINewProfileWindow newProfile(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                             nullptr);
    Corvalid::GUIRenameProfileWindow rename(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                            nullptr);
    struct Window {
        const char* name;
        Corvalid::GUINameEntryWindow* window;
        std::function<void()> update;
    };
    const Window windows[] = {
        {"welcome", &welcome, [&] { welcome.Update(); }},
        {"new profile", &newProfile, [&] { newProfile.Update(); }},
        {"rename", &rename, [&] { rename.Update(); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        update = w.update;
        w.window->Show(true, u"");
        Type("   ");
        Frames(2);
        EXPECT_FALSE(w.window->okButton->enabled);
        Press(Enter);
        MenuFrame();
        EXPECT_EQ(w.window->result, 0);
        Retype(w.window->editBox, "abcdefghijk");
        EXPECT_EQ(w.window->editBox->text, u"abcdefghij");
        w.window->Show(false, u"");
        EXPECT_TRUE(w.window->editBox->text.empty());
        EXPECT_FALSE(w.window->editBox->focused);
    }
    EXPECT_TRUE(profiles->profiles.empty());
}

TEST_F(ProfileWindowsPointerTest, TheWelcomeWindowsExitAndOkButtons)
{
    OpenProfiles();
    Corvalid::GUIWelcomeWindow welcome(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
    update = [&] { welcome.Update(); };
    render = [&] { welcome.Render(); };
    welcome.Show(true, u"");
    Settle();
    Click(welcome.leftButton);
    MenuFrame();
    EXPECT_EQ(welcome.result, Corvalid::GUIWelcomeWindow::ResultExit);
    EXPECT_TRUE(profiles->profiles.empty());

    welcome.Show(true, u"");
    Type("Mia");
    Settle();
    Click(welcome.okButton);
    MenuFrame();
    EXPECT_EQ(welcome.result, Corvalid::GUIWelcomeWindow::ResultName);
    EXPECT_EQ(welcome.name, u"Mia");
}

// Where the texts of the welcome window are drawn: the title, the prompt, the
// typed name in the edit box and the two labels; nothing light elsewhere
// inside the panel.
TEST_F(ProfileWindowsTest, TheWelcomeWindowsTextsStandWhereTheLayoutPutsThem)
{
    OpenProfiles();
    Corvalid::GUIWelcomeWindow welcome(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
    update = [&] { welcome.Update(); };
    render = [&] { welcome.Render(); };
    MenuFrame();
    EXPECT_EQ(LightPixels(0, 0, 800, 600), 0) << "hidden after construction";

    welcome.Show(true, u"");
    const int x = 144, y = 160;
    const int title = int(FontHeight(GUIMenuText::FontTitle));
    const int body = int(FontHeight(GUIMenuText::FontBody));
    // The texts fade in with the pictures: a third of the way in the first frame.
    MenuFrame();
    const int fading = LightPixels(x + 30, y + 172, x + 482, y + 172 + title);
    Type("Мирон");
    Settle();
    SavePicture("menus_welcome");
    const int shown = LightPixels(x + 30, y + 172, x + 482, y + 172 + title);
    EXPECT_GT(shown, 200) << "title";
    EXPECT_LT(fading, shown / 4) << "title while fading in";
    EXPECT_GT(LightPixels(x + 30, y + 140, x + 482, y + 140 + body), 150) << "prompt";
    // The name in the edit box: from the text offset (115, 7) on.
    const int notice = int(FontHeight(GUIMenuText::FontNotice));
    EXPECT_GT(LightPixels(x + 115, y + 97, x + 115 + 120, y + 97 + notice), 60) << "typed name";
    EXPECT_EQ(LightPixels(x + 115 + 130, y + 97, x + 400, y + 97 + notice), 0) << "after the name";
    // Labels inside the buttons, away from their rims.
    EXPECT_GT(LightPixels(x + 97 + 20, y + 23 + 12, x + 97 + 132, y + 23 + 40), 30) << "Exit";
    EXPECT_GT(LightPixels(x + 263 + 20, y + 23 + 12, x + 263 + 132, y + 23 + 40), 30) << "OK";
    EXPECT_EQ(LightPixels(x + 20, y + 30, x + 90, y + 80), 0) << "plain panel";

    // Hidden, nothing of it stays.
    welcome.Show(false, u"");
    Frames(2);
    EXPECT_EQ(LightPixels(0, 0, 800, 600), 0);
}

TEST_F(ProfileWindowsTest, ANewProfileIsCreatedOrAnExistingOneSelected)
{
    struct Case {
        const char* typed;
        int confirm; // 0 ENTER, 1 ESCAPE
        std::vector<std::u16string> names;
        std::u16string active;
    };
    const Case cases[] = {
        {" Bob ", 0, {u"Ann", u"Bob"}, u"Bob"},
        {"aNN", 0, {u"Ann"}, u"Ann"},
        {"Сева", 0, {u"Ann", u"Сева"}, u"Сева"},
        {"Bob", 1, {u"Ann"}, u"Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(UsersDataHost());
        MakeProfiles({u"Ann"});
        Corvalid::GUINewProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                             nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, u"");
        Type(c.typed);
        Frames(2);
        Press(c.confirm == 0 ? Enter : Escape);
        MenuFrame();
        EXPECT_EQ(window.result, Corvalid::GUINewProfileWindow::ResultClosed);
        auto reread = Reread();
        EXPECT_EQ(Names(*reread), c.names);
        EXPECT_EQ(ActiveName(*reread), c.active);
        update = nullptr;
        render = nullptr;
    }
}

// Renaming to a name another profile holds keeps the window open and says
// that the name is taken; the profile's own name in any letter case is not
// taken.
TEST_F(ProfileWindowsTest, RenamingToATakenNameKeepsTheWindowOpenAndSaysSo)
{
    struct Case {
        const char* typed;
        bool closes;
        std::vector<std::u16string> names;
        // After an "x" is typed behind a taken name.
        std::vector<std::u16string> namesAfterX;
    };
    const Case cases[] = {
        {"Anna", true, {u"Anna", u"Bob"}, {}},
        {"Ann", true, {u"Ann", u"Bob"}, {}},
        {"ANN", true, {u"Ann", u"Bob"}, {}},
        {"bob", false, {u"Ann", u"Bob"}, {u"Bob", u"bobx"}},
        {"  Bob ", false, {u"Ann", u"Bob"}, {u"Bob", u"Bob x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(UsersDataHost());
        MakeProfiles({u"Ann", u"Bob"});
        Corvalid::GUIRenameProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, u"Ann");
        EXPECT_EQ(window.editBox->text, u"Ann");
        Settle();
        Retype(window.editBox, c.typed);
        MenuFrame();
        Press(Enter);
        MenuFrame();
        EXPECT_EQ(window.result, c.closes ? 1 : 0);
        EXPECT_EQ(window.ShowsNameTaken(), !c.closes);
        EXPECT_EQ(Names(*Reread()), c.names);
        if (!c.closes) {
            // The message stands in the prompt's place in the highlight font.
            Frames(2);
            SavePicture("menus_rename_taken");
            const int body = int(FontHeight(GUIMenuText::FontHighlight));
            EXPECT_GT(Count(144 + 30, 160 + 140, 144 + 482, 160 + 140 + body, Gold), 100);
            // Another name clears it, and that one is taken over.
            Type("x");
            Frames(2);
            EXPECT_FALSE(window.ShowsNameTaken());
            EXPECT_EQ(Count(144 + 30, 160 + 140, 144 + 482, 160 + 140 + body, Gold), 0);
            Press(Enter);
            MenuFrame();
            EXPECT_EQ(window.result, 1);
            EXPECT_EQ(Names(*Reread()), c.namesAfterX);
        }
        update = nullptr;
        render = nullptr;
    }
}

// The profiles window: one row per profile, the active one marked and not
// clickable; another row clicked becomes active and is saved at once, its
// settings applied only by Done.
TEST_F(ProfileWindowsPointerTest, TheProfilesWindowSwitchesTheActiveProfileAndReportsItsButtons)
{
    MakeProfiles({u"Cy", u"Ann", u"Bob"});
    profiles->FindByName(u"Bob")->settings.batSpeed = 2.5f;
    ASSERT_TRUE(profiles->FindByName(u"Bob")->Save());
    Corvalid::GUIProfilesWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(), nullptr);
    update = [&] { window.Update(); };
    render = [&] { window.Render(); };
    window.Show(true);
    Settle();
    SavePicture("menus_profiles");

    // Rows for Ann, Bob and Cy in the list's order; Cy is active.
    for (int i = 0; i < Corvalid::GUIProfilesWindow::RowCount; ++i)
        EXPECT_EQ(window.rows[size_t(i)]->IsShown(), i < 3) << i;
    EXPECT_EQ(window.markedRow, 2);
    EXPECT_FALSE(window.rows[2]->enabled);
    EXPECT_EQ(window.rows[2]->GetFrame(), 3.0f);
    EXPECT_EQ(window.activeFrame->position.y, Corvalid::GUIProfilesWindow::RowY(2) - 3.0f);
    EXPECT_TRUE(window.deleteButton->enabled);
    // The marked row's name in the highlight font, the others in the body font.
    const int rowHeight = 24;
    auto goldInRow = [&](int row) {
        const int y = 27 + int(Corvalid::GUIProfilesWindow::RowY(row));
        return Count(144 + 31, y, 144 + 481, y + rowHeight, Gold);
    };
    EXPECT_GT(goldInRow(2), 20);
    EXPECT_EQ(goldInRow(0), 0);
    EXPECT_GT(LightPixels(144 + 31, 27 + 310, 144 + 481, 27 + 334), 20) << "Ann's row";

    // The marked row cannot be clicked.
    Click(window.rows[2]);
    MenuFrame();
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(ActiveName(*Reread()), u"Cy");

    // Bob's row: Bob is active and stored at once, his settings wait for Done.
    Click(window.rows[1]);
    MenuFrame();
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(ActiveName(*profiles), u"Bob");
    EXPECT_EQ(ActiveName(*Reread()), u"Bob");
    MenuFrame();
    EXPECT_EQ(window.markedRow, 1);
    EXPECT_TRUE(window.rows[2]->enabled);
    EXPECT_EQ(window.rows[2]->GetFrame(), 0.0f);
    EXPECT_EQ(window.activeFrame->position.y, Corvalid::GUIProfilesWindow::RowY(1) - 3.0f);
    EXPECT_EQ(engine->config->GetValueString("c_bat_speed").substr(0, 3), "0.4");

    struct Case {
        VantorEngine::GUIButton* button;
        int result;
        std::u16string selected;
    };
    const Case cases[] = {
        {window.newButton, Corvalid::GUIProfilesWindow::ResultNew, u""},
        {window.renameButton, Corvalid::GUIProfilesWindow::ResultRename, u"Bob"},
        {window.deleteButton, Corvalid::GUIProfilesWindow::ResultDelete, u"Bob"},
        {window.doneButton, Corvalid::GUIProfilesWindow::ResultDone, u""},
    };
    for (const Case& c : cases) {
        window.Show(true);
        Settle();
        Click(c.button);
        MenuFrame();
        EXPECT_EQ(window.result, c.result);
        EXPECT_EQ(window.selectedName, c.selected);
    }
    EXPECT_EQ(engine->config->GetValueString("c_bat_speed").substr(0, 3), "2.5");
}

TEST_F(ProfileWindowsPointerTest, WithOneProfileDeleteIsDisabled)
{
    MakeProfiles({u"Ann"});
    Corvalid::GUIProfilesWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(), nullptr);
    update = [&] { window.Update(); };
    render = [&] { window.Render(); };
    window.Show(true);
    Settle();
    EXPECT_FALSE(window.deleteButton->enabled);
    EXPECT_EQ(window.deleteButton->GetFrame(), 3.0f);
    Click(window.deleteButton);
    MenuFrame();
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(window.deleteButton->GetFrame(), 3.0f);
}

TEST_F(ProfileWindowsTest, TheDeleteWindowDeletesOnlyWhenConfirmed)
{
    struct Case {
        int key;
        std::vector<std::u16string> names;
        std::u16string active;
    };
    const Case cases[] = {
        {Escape, {u"Ann", u"Bob", u"Cy"}, u"Bob"},
        {Enter, {u"Ann", u"Cy"}, u"Ann"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(UsersDataHost());
        MakeProfiles({u"Bob", u"Ann", u"Cy"});
        const std::string file = profiles->FindByName(u"Bob")->fileName;
        Corvalid::GUIDeleteProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, u"Bob");
        Settle();
        Press(c.key);
        MenuFrame();
        EXPECT_EQ(window.result, Corvalid::GUIDeleteProfileWindow::ResultClosed);
        auto reread = Reread();
        EXPECT_EQ(Names(*reread), c.names);
        EXPECT_EQ(ActiveName(*reread), c.active);
        EXPECT_EQ(std::filesystem::exists(UsersDataHost("profiles/" + file)), c.key == Escape);
        update = nullptr;
        render = nullptr;
    }
}

// A profile whose file cannot be removed (a folder stands in its place) is
// not deleted: the window stays open and says so in place of the question,
// and the profile stays in the menu's list; OK then closes the window.
TEST_F(ProfileWindowsTest, AProfileThatCannotBeDeletedStaysAndTheWindowSaysSo)
{
    for (const int key : {Enter, Escape}) {
        SCOPED_TRACE(key);
        std::filesystem::remove_all(UsersDataHost());
        MakeProfiles({u"Bob", u"Ann"});
        const std::string file = UsersDataHost("profiles/" + profiles->FindByName(u"Bob")->fileName);
        std::filesystem::remove(file);
        std::filesystem::create_directories(file + "/kept");
        Corvalid::GUIDeleteProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, u"Bob");
        Settle();
        // The question: no line in the highlight font.
        const int body = int(FontHeight(GUIMenuText::FontHighlight));
        EXPECT_EQ(Count(144 + 30, 160 + 99, 144 + 482, 160 + 99 + body, Gold), 0);

        Press(Enter);
        MenuFrame();
        EXPECT_EQ(window.result, 0);
        EXPECT_TRUE(window.IsShown());
        EXPECT_TRUE(window.deleteFailed);
        EXPECT_EQ(Names(*profiles), (std::vector<std::u16string>{u"Ann", u"Bob"}));
        EXPECT_EQ(ActiveName(*profiles), u"Bob");
        Frames(2);
        SavePicture("menus_delete_failed");
        EXPECT_GT(Count(144 + 30, 160 + 99, 144 + 482, 160 + 99 + body, Gold), 100) << "could not be deleted";

        // Either answer closes it now, and nothing more is tried.
        Press(key);
        MenuFrame();
        EXPECT_EQ(window.result, Corvalid::GUIDeleteProfileWindow::ResultClosed);
        EXPECT_EQ(Names(*profiles), (std::vector<std::u16string>{u"Ann", u"Bob"}));
        EXPECT_TRUE(std::filesystem::exists(file + "/kept"));
        // Shown again, it asks again.
        window.Show(true, u"Bob");
        EXPECT_FALSE(window.deleteFailed);
        update = nullptr;
        render = nullptr;
    }
}

// Two profile files whose names differ only in letter case, as copied files
// may bring: the one the player picked is selected at the next start, renamed
// and deleted, never its namesake.
TEST_F(ProfileWindowsTest, ProfilesWhoseNamesDifferInCaseAreToldApartByTheirFiles)
{
    const auto writeProfile = [&](const std::string& file, const std::u16string& name) {
        ContentKit::ProfileRecord record;
        record.name = name;
        temp.Write("user/Maker/Product/usersdata/profiles/" + file, ContentKit::WriteProfile(record));
    };
    writeProfile("bob_0000000000001.prf", u"Bob");
    writeProfile("bob_0000000000002.prf", u"bob");
    OpenProfiles();
    ASSERT_EQ(profiles->profiles.size(), 2u);
    Corvalid::Profile* picked = profiles->FindByFile("bob_0000000000002.prf");
    ASSERT_NE(picked, nullptr);
    // Picked in the profiles window: the choice holds over the next start.
    profiles->activeProfile = picked;
    ASSERT_TRUE(profiles->Save());
    {
        auto next = Reread();
        ASSERT_NE(next->activeProfile, nullptr);
        EXPECT_EQ(next->activeProfile->fileName, "bob_0000000000002.prf");
    }

    // Renaming the picked one renames that file's profile.
    {
        Corvalid::GUIRenameProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, picked->name, picked->fileName);
        Settle();
        Retype(window.editBox, "Robert");
        Press(Enter);
        MenuFrame();
        EXPECT_EQ(window.result, 1);
        update = nullptr;
        render = nullptr;
    }
    auto reread = Reread();
    EXPECT_EQ(reread->FindByFile("bob_0000000000002.prf")->name, u"Robert");
    EXPECT_EQ(reread->FindByFile("bob_0000000000001.prf")->name, u"Bob");
    picked->name = u"bob";
    ASSERT_TRUE(picked->Save());

    // Deleting the picked one removes its file only.
    {
        Corvalid::GUIDeleteProfileWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true, picked->name, picked->fileName);
        Settle();
        Press(Enter);
        MenuFrame();
        EXPECT_EQ(window.result, Corvalid::GUIDeleteProfileWindow::ResultClosed);
        update = nullptr;
        render = nullptr;
    }
    EXPECT_FALSE(std::filesystem::exists(UsersDataHost("profiles/bob_0000000000002.prf")));
    EXPECT_TRUE(std::filesystem::exists(UsersDataHost("profiles/bob_0000000000001.prf")));
    EXPECT_EQ(Names(*Reread()), std::vector<std::u16string>{u"Bob"});
}

TEST(ShownNameTest, NamesFromDamagedOrHandEditedFilesAreCutToTheNameBoxAndTheGreetingStaysWhole)
{
    struct Case {
        std::u16string name;
        std::u16string shown;
        std::u16string greeting;
    };
    const Case cases[] = {
        {u"Ann", u"Ann", u"Welcome back, Ann!"},
        {u"", u"", u"Welcome back!"},
        {u"   ", u"", u"Welcome back!"},
        {u"Bartholomew the Great", u"Bartholome", u"Welcome back, Bartholome!"},
        {u"Ann Marie Jo", u"Ann Marie", u"Welcome back, Ann Marie!"},
        {std::u16string(u"Ann\0Garbage", 11), u"Ann", u"Welcome back, Ann!"},
        {u"\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41Fab",
         u"\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F",
         u"Welcome back, "
         u"\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUIMenuText::ShownName(c.name), c.shown);
        EXPECT_EQ(GUIMenuText::Greeting(u"Welcome back", c.name), c.greeting);
    }
}

// French sets a no-break space before the closing mark, as its texts set a
// space; Spanish opens the greeting with its inverted mark; the other
// languages write the mark straight after the name.
TEST(GreetingTest, TheMarksFollowTheLanguagesTypography)
{
    struct Case {
        const char* language;
        std::u16string greeting;
        std::u16string name;
        std::u16string line;
    };
    const Case cases[] = {
        {"fr", u"Bon retour", u"Ann", u"Bon retour, Ann\u00A0!"},
        {"fr", u"Bienvenue", u"", u"Bienvenue\u00A0!"},
        {"sp", u"Hola de nuevo", u"Ann", u"¡Hola de nuevo, Ann!"},
        {"sp", u"Bienvenido", u"Ann", u"¡Bienvenido, Ann!"},
        {"sp", u"Bienvenido", u"", u"¡Bienvenido!"},
        {"ge", u"Willkommen", u"Ann", u"Willkommen, Ann!"},
        {"it", u"Bentornato", u"Ann", u"Bentornato, Ann!"},
        {"ru", u"С возвращением", u"Аня", u"С возвращением, Аня!"},
        {"en", u"Welcome", u"", u"Welcome!"},
        {"", u"Welcome", u"", u"Welcome!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUIMenuText::Greeting(c.greeting, c.name, c.language), c.line) << c.language;
}

// The windows that show a name take one from a hand-edited file in their stride.
TEST_F(ProfileWindowsTest, AnEmptyOrOverlongNameIsShownCutToFit)
{
    const std::u16string longName = u"Bartholomew the Great of the Deep";
    for (const std::u16string& name : {std::u16string(), longName}) {
        ContentKit::ProfileRecord record;
        record.name = name;
        std::filesystem::remove_all(UsersDataHost());
        temp.Write("user/Maker/Product/usersdata/profiles/odd.prf", ContentKit::WriteProfile(record));
        MakeProfiles({u"Ann"});
        Corvalid::Profile* odd = profiles->FindByFile("odd.prf");
        ASSERT_NE(odd, nullptr);
        Corvalid::GUIRenameProfileWindow rename(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                                nullptr);
        rename.Show(true, odd->name, odd->fileName);
        EXPECT_EQ(rename.editBox->text, GUIMenuText::ShownName(name));
        EXPECT_LE(rename.editBox->text.size(), GUIMenuText::NameLength);
        rename.Show(false, u"");

        Corvalid::GUIProfilesWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), profiles.get(),
                                           nullptr);
        update = [&] { window.Update(); };
        render = [&] { window.Render(); };
        window.Show(true);
        Settle();
        SavePicture(name.empty() ? "menus_profiles_empty_name" : "menus_profiles_long_name");
        EXPECT_TRUE(window.rows[0]->IsShown());
        EXPECT_TRUE(window.rows[1]->IsShown());
        // The cut name is drawn on its row.
        if (!name.empty()) {
            const int y = 27 + int(Corvalid::GUIProfilesWindow::RowY(1));
            EXPECT_GT(LightPixels(144 + 31, y, 144 + 481, y + 24), 20);
        }
        update = nullptr;
        render = nullptr;
    }
}

TEST_F(ProfileWindowsTest, TheOverflowMessageClosesOnEnter)
{
    Corvalid::GUIProfilesOverflowWindow window(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
    update = [&] { window.Update(); };
    render = [&] { window.Render(); };
    window.Show(true);
    Settle();
    Press(Escape);
    MenuFrame();
    EXPECT_EQ(window.result, 0);
    Press(Enter);
    MenuFrame();
    EXPECT_EQ(window.result, Corvalid::GUIProfilesOverflowWindow::ResultClosed);
    window.Show(false);
    EXPECT_EQ(window.result, 0);
}

} // namespace MenusTest
