/*
 * Owns the menu's windows and decides which of them is on screen. Each frame Update lets the
 * windows take input, HandleResults turns the results they leave behind into hiding one window and
 * showing another, and then the windows are rendered. The windows do not open one another here: a
 * result travels up to this class, which also calls the task planner when a level or a saved game
 * is to start. Show puts the whole menu into a known state, and the other public entry points
 * build on it by swapping the first window for their own.
 */
#include "game/menus/MainMenu.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/menus/GUIMainMenuBackgroundWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfilesOverflowWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/scenery/FishManager.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIGameCursor.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

namespace {

// Changes only the Visible bit and keeps the window's other flags. The bit is written directly, so
// UpdateVisibility has to follow for the change to be taken up.
void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

// Builds the window tree from the top down: root has no parent, the background window hangs below
// it, and the background's container is the parent handed to nearly all the others. The background
// must therefore exist first; the screensaver also needs it, because it is given the background's
// aquarium.
MainMenu::MainMenu(GameTools::Fonts* fonts, GameTools::GameTexts* texts, VantorEngine::Engine* engine,
                   GameTools::GUIHelper* helper, TaskPlanner* taskPlanner, LevelManager* levelManager,
                   ProfileManager* profileManager, HighScores* highScores, GameTools::GameSounds* gameSounds,
                   GUIGameCursor* gameCursor, FishManager* fishManager)
    : engine(engine), controls(engine->controls), helper(helper), fonts(fonts), texts(texts), taskPlanner(taskPlanner),
      levelManager(levelManager), profileManager(profileManager), gameSounds(gameSounds), gameCursor(gameCursor),
      fishManager(fishManager)
{
    root = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", nullptr);
    backgroundWindow = new GUIMainMenuBackgroundWindow(helper, fonts, engine, texts, root);
    GUIWindow* container = backgroundWindow->container;
    welcomeWindow = new GUIWelcomeWindow(engine, helper, fonts, texts, container);
    mainMenuWindow = new GUIMainMenuWindow(fonts, texts, engine, helper, profileManager, container);
    profilesWindow = new GUIProfilesWindow(engine, helper, fonts, texts, profileManager, container);
    newProfileWindow = new GUINewProfileWindow(engine, helper, fonts, texts, profileManager, container);
    overflowWindow = new GUIProfilesOverflowWindow(engine, helper, fonts, texts, container);
    renameProfileWindow = new GUIRenameProfileWindow(engine, helper, fonts, texts, profileManager, container);
    deleteProfileWindow = new GUIDeleteProfileWindow(engine, helper, fonts, texts, profileManager, container);
    continueGameWindow = new GUIContinueGameWindow(engine, helper, fonts, texts, profileManager, container);
    startGameWindow = new GUIStartGameWindow(engine, helper, fonts, texts, profileManager, container);
    highScoresWindow = new GUIHighScoresWindow(engine, helper, highScores, container, fonts, texts);
    exitGameWindow = new GUIExitGameWindow(engine, helper, fonts, texts, container);
    levelErrorWindow = new GUILevelErrorWindow(engine, helper, fonts, container, texts);
    optionsWindow = new GUIOptionsWindow(engine, helper, fonts, texts, gameSounds, profileManager, container);
    helpWindow = new GUIHelpWindow(texts, engine, helper, fonts, container);
    screensaverWindow =
        new GUIScreensaverWindow(engine, helper, fonts, texts, profileManager, backgroundWindow->aquarium);
}

// Deletes in the reverse order of construction, so the windows inside the container go before the
// background window that holds it. The root was made by the helper and goes back to it last, once
// nothing hangs below it.
MainMenu::~MainMenu()
{
    delete screensaverWindow;
    delete helpWindow;
    delete optionsWindow;
    delete levelErrorWindow;
    delete exitGameWindow;
    delete highScoresWindow;
    delete startGameWindow;
    delete continueGameWindow;
    delete deleteProfileWindow;
    delete renameProfileWindow;
    delete overflowWindow;
    delete newProfileWindow;
    delete profilesWindow;
    delete mainMenuWindow;
    delete welcomeWindow;
    delete backgroundWindow;
    helper->DestroyWindow(root);
}

// Does by hand what the other windows do in their own Show: starts the control in the wanted
// direction, switches the root window and clears the result, so that a ResultClosed already
// handled is not acted on again.
void MainMenu::ShowOverflow(bool visible)
{
    overflowWindow->control->Start(visible);
    SetShown(overflowWindow->root, visible);
    overflowWindow->result = 0;
}

// Without a single profile the player has to enter a name first, so the welcome window takes the
// place of the main menu.
void MainMenu::ShowFirstWindow()
{
    if (profileManager->profiles.empty())
        welcomeWindow->Show(true, u"");
    else
        mainMenuWindow->Show(true);
}

// Resets the menu in both directions: every window is hidden first, whatever was open before, and
// only when the menu is to be visible is the first window opened. A caller that wants another
// window calls this first and then replaces the main menu.
void MainMenu::Show(bool visible)
{
    gameCursor->Show(visible);
    SetShown(root, visible);
    // The level map's thumbnails are not kept while a level plays.
    startGameWindow->LoadPictures(visible);
    backgroundWindow->Show(visible);

    welcomeWindow->Show(false, u"");
    mainMenuWindow->Show(false);
    profilesWindow->Show(false);
    newProfileWindow->Show(false, u"");
    ShowOverflow(false);
    renameProfileWindow->Show(false, u"");
    deleteProfileWindow->Show(false, u"");
    continueGameWindow->Show(false);
    startGameWindow->Show(false, false);
    highScoresWindow->Show(false, nullptr);
    exitGameWindow->Show(false);
    levelErrorWindow->Show(false);
    optionsWindow->Show(false);
    helpWindow->Show(false);
    screensaverWindow->Show(false);

    if (visible) {
        gameSounds->PlayMusic(MenuMusic, MusicChannel, 1.0f);
        ShowFirstWindow();
        // The fish need the aquarium of the background window while the menu shows; on hiding they
        // are deactivated and given no aquarium.
        fishManager->Activate(true, backgroundWindow->aquarium);
    } else {
        fishManager->Activate(false, nullptr);
    }
    // The fish were just set up or switched off above, so a reload still flagged is dropped here.
    // Left set, it would make the next Update activate them a second time.
    screensaverWindow->aquariumReloaded = false;
}

// Show(true) ends by opening the first window, so the main menu is hidden again before the table
// appears. The entry is passed on to the high score window; opening the table from the main menu
// passes null instead.
void MainMenu::ShowHighScores(const HighScoreEntry* entry)
{
    Show(true);
    mainMenuWindow->Show(false);
    highScoresWindow->Show(true, entry);
}

void MainMenu::ShowLevelMap()
{
    Show(true);
    mainMenuWindow->Show(false);
    ShowStartGame(true);
}

// Hides the background's models for as long as the level map is open. Whoever leaves the map for
// the main menu must show them again, as the ResultBack case in HandleResults does.
void MainMenu::ShowStartGame(bool reveal)
{
    backgroundWindow->ShowModels(false);
    startGameWindow->Show(true, reveal);
}

void MainMenu::ShowLevelError()
{
    Show(true);
    mainMenuWindow->Show(false);
    levelErrorWindow->Show(true);
}

// The order matters: first all windows update, then their results are handled, then all render. A
// window opened by HandleResults thus already gets its Render in the same frame, and results are
// handled in the frame they are set.
void MainMenu::Update()
{
    if (!root->IsShown())
        return;
    welcomeWindow->Update();
    mainMenuWindow->Update();
    profilesWindow->Update();
    newProfileWindow->Update();
    overflowWindow->Update();
    renameProfileWindow->Update();
    deleteProfileWindow->Update();
    continueGameWindow->Update();
    startGameWindow->Update();
    // The high score window's result is worked out here from its button. The button pointer is
    // tested before its click is read, and the result falls back to 0 in every frame without a
    // click, so one click closes the window once.
    highScoresWindow->result =
        highScoresWindow->root->IsShown() && highScoresWindow->button && highScoresWindow->button->clicked
            ? GUIHighScoresWindow::ResultClosed
            : 0;
    exitGameWindow->Update();
    levelErrorWindow->Update();
    optionsWindow->Update();
    helpWindow->Update();
    screensaverWindow->Update();

    if (mainMenuWindow->root->IsShown() && mainMenuWindow->hiddenEffect)
        fishManager->Scatter();

    // Must run before the reload check below, since a window shown or hidden by it may replace the
    // tank.
    HandleResults();
    if (screensaverWindow->aquariumReloaded) {
        // The fish swim between the layers of the tank now shown.
        screensaverWindow->aquariumReloaded = false;
        fishManager->Activate(true, backgroundWindow->aquarium);
    }

    welcomeWindow->Render();
    mainMenuWindow->Render();
    profilesWindow->Render();
    newProfileWindow->Render();
    overflowWindow->Render();
    renameProfileWindow->Render();
    deleteProfileWindow->Render();
    continueGameWindow->Render();
    startGameWindow->Render();
    highScoresWindow->Render();
    exitGameWindow->Render();
    levelErrorWindow->Render();
    optionsWindow->Render();
    helpWindow->Render();
    screensaverWindow->Render();
}

// Each window's result is tested on its own, not as one long chain. Most cases pair a Show(false)
// for the window that reported with a Show(true) for its successor; leaving one out would put two
// windows on screen or none.
void MainMenu::HandleResults()
{
    switch (welcomeWindow->result) {
    case GUIWelcomeWindow::ResultName: {
        // The name is copied before the window is hidden with an empty text. The profile is
        // selected or created first, then looked up by the same name to become the active one, and
        // Save comes last so that it runs with that choice in place.
        const std::u16string name = welcomeWindow->name;
        profileManager->SelectOrCreate(name);
        profileManager->activeProfile = profileManager->FindByName(name);
        profileManager->Save();
        welcomeWindow->Show(false, u"");
        mainMenuWindow->Show(true);
        break;
    }
    case GUIWelcomeWindow::ResultExit:
        exitGameWindow->Show(true);
        welcomeWindow->Show(false, u"");
        break;
    default:
        break;
    }

    switch (mainMenuWindow->result) {
    case MainMenuChangeProfile:
        profilesWindow->Show(true);
        mainMenuWindow->Show(false);
        break;
    case MainMenuStartGame: {
        const Profile* profile = profileManager->activeProfile;
        // A saved game leads to the question whether to continue it; without one, or without an
        // active profile, the level map opens directly.
        if (profile && profile->hasSavedGame)
            continueGameWindow->Show(true);
        else
            ShowStartGame(false);
        mainMenuWindow->Show(false);
        break;
    }
    case MainMenuHighScores:
        highScoresWindow->Show(true, nullptr);
        mainMenuWindow->Show(false);
        break;
    case MainMenuExit:
        exitGameWindow->Show(true);
        mainMenuWindow->Show(false);
        break;
    case MainMenuOptions:
        optionsWindow->Show(true);
        mainMenuWindow->Show(false);
        break;
    case MainMenuHelp:
        helpWindow->Show(true);
        mainMenuWindow->Show(false);
        break;
    case MainMenuScreensaver:
        // The aquarium alone, with the screensaver's tank.
        screensaverWindow->Show(true);
        mainMenuWindow->Show(false);
        backgroundWindow->ShowModels(false);
        break;
    default:
        break;
    }

    switch (profilesWindow->result) {
    case GUIProfilesWindow::ResultNew:
        // The limit is tested before a name is asked for: with MaxProfiles - 1 profiles one more
        // can be entered, with MaxProfiles the overflow notice opens instead.
        if (profileManager->profiles.size() < MaxProfiles)
            newProfileWindow->Show(true, u"");
        else
            ShowOverflow(true);
        profilesWindow->Show(false);
        break;
    case GUIProfilesWindow::ResultRename:
        // The window gets the active profile's name and file name; with no active profile it opens
        // with an empty name.
        if (const Profile* active = profileManager->activeProfile)
            renameProfileWindow->Show(true, active->name, active->fileName);
        else
            renameProfileWindow->Show(true, u"");
        profilesWindow->Show(false);
        break;
    case GUIProfilesWindow::ResultDelete:
        if (const Profile* active = profileManager->activeProfile)
            deleteProfileWindow->Show(true, active->name, active->fileName);
        else
            deleteProfileWindow->Show(true, u"");
        profilesWindow->Show(false);
        break;
    case GUIProfilesWindow::ResultDone:
        profilesWindow->Show(false);
        mainMenuWindow->Show(true);
        break;
    default:
        break;
    }

    // The four windows reached from the profile list all return to it, whatever was done in them.
    if (newProfileWindow->result == GUINewProfileWindow::ResultClosed) {
        newProfileWindow->Show(false, u"");
        profilesWindow->Show(true);
    }
    if (overflowWindow->result == GUIProfilesOverflowWindow::ResultClosed) {
        ShowOverflow(false);
        profilesWindow->Show(true);
    }
    if (renameProfileWindow->result == GUIRenameProfileWindow::ResultClosed) {
        renameProfileWindow->Show(false, u"");
        profilesWindow->Show(true);
    }
    if (deleteProfileWindow->result == GUIDeleteProfileWindow::ResultClosed) {
        deleteProfileWindow->Show(false, u"");
        profilesWindow->Show(true);
    }

    switch (continueGameWindow->result) {
    case GUIContinueGameWindow::ResultContinue:
        taskPlanner->ShowMainMenu(false);
        taskPlanner->NewGame();
        taskPlanner->ContinueGame();
        break;
    case GUIContinueGameWindow::ResultNewGame:
        // The saved game is dropped and the profile written before the map opens.
        // StartFromLevelMap tests the same flag and would otherwise continue the old game instead
        // of starting the selected level.
        if (Profile* profile = profileManager->activeProfile) {
            profile->hasSavedGame = 0;
            profile->Save();
        }
        continueGameWindow->Show(false);
        ShowStartGame(false);
        break;
    case GUIContinueGameWindow::ResultCancel:
        continueGameWindow->Show(false);
        mainMenuWindow->Show(true);
        break;
    default:
        break;
    }

    // Reads reportedResult and not currentResult, because the reported one comes a frame after the
    // click.
    switch (startGameWindow->reportedResult) {
    case GUIStartGameWindow::ResultBack:
        startGameWindow->Show(false, false);
        mainMenuWindow->Show(true);
        backgroundWindow->ShowModels(true);
        break;
    case GUIStartGameWindow::ResultStart:
        StartFromLevelMap();
        break;
    default:
        break;
    }

    if (highScoresWindow->result == GUIHighScoresWindow::ResultClosed) {
        highScoresWindow->Show(false, nullptr);
        mainMenuWindow->Show(true);
    }

    switch (exitGameWindow->result) {
    case GUIExitGameWindow::ResultStay:
        exitGameWindow->Show(false);
        // The exit question can be reached from the welcome window as well as from the main menu,
        // so staying goes through ShowFirstWindow: without profiles the player is back at the name
        // entry.
        ShowFirstWindow();
        break;
    case GUIExitGameWindow::ResultLeave:
        engine->RequestExit();
        break;
    default:
        break;
    }

    if (levelErrorWindow->result == GUILevelErrorWindow::ResultClosed) {
        levelErrorWindow->Show(false);
        mainMenuWindow->Show(true);
    }

    if (optionsWindow->result == GUIOptionsWindow::ResultClosed) {
        optionsWindow->Show(false);
        mainMenuWindow->Show(true);
    }

    if (helpWindow->result == GUIHelpWindow::ResultClosed) {
        helpWindow->Show(false);
        mainMenuWindow->Show(true);
    }

    if (screensaverWindow->result == GUIScreensaverWindow::ResultBack) {
        screensaverWindow->Show(false);
        mainMenuWindow->Show(true);
        // Undoes the ShowModels(false) made when the screensaver was opened.
        backgroundWindow->ShowModels(true);
    }
}

// Leaves the menu for the game. Without an active profile it returns before the planner is
// touched, so the menu stays open. Otherwise NewGame comes before either way of starting, and a
// saved game takes precedence over the level selected on the map.
void MainMenu::StartFromLevelMap()
{
    const Profile* profile = profileManager->activeProfile;
    if (!profile)
        return;
    taskPlanner->ShowMainMenu(false);
    taskPlanner->NewGame();
    if (profile->hasSavedGame) {
        taskPlanner->ContinueGame();
        return;
    }
    int32_t stage = profile->selectedStage;
    int32_t level = profile->selectedLevel;
    // The selection after the last level of the game: the last level again.
    if (stage == levelManager->GetStageCount() && stage > 0) {
        stage -= 1;
        level = levelManager->GetLevelCount(stage) - 1;
    }
    taskPlanner->StartLevel(stage, level);
}

} // namespace Corvalid
