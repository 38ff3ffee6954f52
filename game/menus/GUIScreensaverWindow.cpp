/*
 * Runs the aquarium as a screensaver, either as a menu page over a shared aquarium or alone with
 * one of its own; the constructor settles which, and pageWindow stays null in the second case.
 * Show switches the tank and puts the page in its starting state. Update reads the buttons and the
 * question, done and options windows, and swaps page and windows as they answer. Render advances
 * the fade and the notice timer besides drawing, so its calls have to keep pace with the frames.
 */
#include "game/menus/GUIScreensaverWindow.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "game/menus/GUIScreensaverDefaultDoneWindow.h"
#include "game/menus/GUIScreensaverDefaultQuestionWindow.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/menus/ScreensaverDefaultSetter.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include "platform/folders/Folders.h"

#include <algorithm>
#include <filesystem>

namespace Corvalid {

namespace {

using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

// Blend factors of the notice layer: source alpha over inverse source alpha.
constexpr uint32_t BlendSourceAlpha = 4;
constexpr uint32_t BlendInverseSourceAlpha = 5;
constexpr int32_t NoticeFont = 9;
constexpr float ScreenWidth = 800.0f;
// y grows upwards here, so the first line, at 314, stands above the second, at 291.
constexpr float NoticeLineHeights[2] = {314.0f, 291.0f};
// The program that runs as the screensaver, beside the game's own.
const char* const SaverProgram = "saltmere_saver";

// Changes the Visible bit alone and leaves the window's other flags as they are. UpdateVisibility
// has to follow, since the bit is written straight into flags.
void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

GUIScreensaverWindow::GUIScreensaverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                           GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts,
                                           ProfileManager* profileManager, GUIAquariumWindow* sharedAquarium)
    : engine(engine), guiManager(engine->guiManager), timeManager(engine->timeManager), guiHelper(guiHelper),
      fonts(fonts), gameTexts(gameTexts), profileManager(profileManager)
{
    // Ownership is decided once, here: with a null sharedAquarium this object creates the aquarium
    // and deletes it in the destructor; a shared one is left to its owner.
    ownAquarium = sharedAquarium == nullptr;
    aquariumWindow = ownAquarium ? new GUIAquariumWindow(engine, guiHelper, nullptr) : sharedAquarium;
    if (!ownAquarium)
        control = std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed);
    rootWindow =
        guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", aquariumWindow->GetFrontWindow());
    // A root of its own in front of the ordinary windows, blended by its colour's alpha.
    noticeLayer = guiHelper->CreateWindow(GUIWindowFlags::DepthMiddle, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "",
                                          "", nullptr);
    VantorEngine::ShaderManager* shaders = engine->shaderManager;
    VantorEngine::ShaderDescriptor material;
    // SetDefault fills the descriptor, so the blending settings have to come after it.
    material.SetDefault(shaders->log, shaders->memoryManager, shaders->fileManager, shaders->timeManager, 0);
    material.flags |= VantorEngine::ShaderDescriptor::AlphaBlending;
    material.sourceBlend = BlendSourceAlpha;
    material.destinationBlend = BlendInverseSourceAlpha;
    noticeLayer->SetShader(material);
    noticeTimer = 0.0f;
    result = 0;
    // In the screensaver program the pointers set below stay null, and the other methods test
    // pageWindow to find that out.
    if (ownAquarium)
        return;

    // The page: its windows lie in front of the shared aquarium, above the
    // three buttons along the bottom edge.
    questionWindow = new GUIScreensaverDefaultQuestionWindow(engine, guiHelper, fonts, rootWindow, gameTexts);
    doneWindow = new GUIScreensaverDefaultDoneWindow(engine, guiHelper, fonts, rootWindow, gameTexts);
    optionsWindow = new GUIScreensaverOptionsWindow(rootWindow, gameTexts, engine, guiHelper, fonts, profileManager,
                                                    aquariumWindow);
    const uint32_t shown = GUIWindowFlags::Visible;
    // The page is a sibling of the question, done and options windows, not their parent, so that
    // it can be hidden while one of them is open.
    pageWindow = guiHelper->CreateWindow(shown, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", rootWindow);
    backButton = guiHelper->CreateButton(false, shown, Vector2(10.0f, 6.0f), MenuLayout::SmallButtonSize,
                                         MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, pageWindow);
    setDefaultButton =
        guiHelper->CreateButton(false, shown, Vector2(165.0f, 6.0f), MenuLayout::LongButtonSize,
                                MenuLayout::LongButton.picture, MenuLayout::LongButton.opacity, pageWindow);
    optionsButton =
        guiHelper->CreateButton(false, shown, Vector2(638.0f, 6.0f), MenuLayout::SmallButtonSize,
                                MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, pageWindow);
    control->AddWindow(backButton);
    control->AddWindow(setDefaultButton);
    control->AddWindow(optionsButton);
}

// The page's windows may be null here, which delete accepts. An aquarium of its own goes last
// because rootWindow was created under its front window.
GUIScreensaverWindow::~GUIScreensaverWindow()
{
    guiHelper->DestroyWindow(rootWindow);
    guiHelper->DestroyWindow(noticeLayer);
    if (pageWindow) {
        guiHelper->DestroyWindow(pageWindow);
        guiHelper->DestroyButton(backButton);
        guiHelper->DestroyButton(setDefaultButton);
        guiHelper->DestroyButton(optionsButton);
    }
    delete optionsWindow;
    delete doneWindow;
    delete questionWindow;
    if (ownAquarium)
        delete aquariumWindow;
}

bool GUIScreensaverWindow::IsPageShown() const
{
    return pageWindow && pageWindow->IsShown();
}

void GUIScreensaverWindow::ShowPage(bool visible)
{
    SetShown(pageWindow, visible);
}

void GUIScreensaverWindow::ShowQuestion(bool visible)
{
    questionWindow->Show(visible);
}

void GUIScreensaverWindow::ShowDone(bool visible)
{
    doneWindow->Show(visible);
}

void GUIScreensaverWindow::HideNotice()
{
    SetShown(noticeLayer, false);
}

void GUIScreensaverWindow::Show(bool visible)
{
    if (control)
        control->Start(visible);
    SetShown(rootWindow, visible);
    // The notice is a window of its own, in front of everything: it leaves
    // with the screensaver. Its timer goes on from where it was.
    if (!visible)
        HideNotice();
    if (ownAquarium) {
        // The aquarium's own root is the parent of its front window.
        SetShown(aquariumWindow->GetFrontWindow()->parent, visible);
        if (visible) {
            aquariumWindow->Load(false);
        } else {
            aquariumWindow->Unload();
            result = 0;
            return;
        }
    } else if (visible || aquariumWindow->GetObstacleCount() > 0) {
        // Showing switches the menu's aquarium to the screensaver's tank,
        // hiding brings tank 0 back (not into a menu that unloaded its tank).
        // A choice of random always draws a new tank.
        const int32_t tank = aquariumWindow->GetTank();
        // The tank is compared before Reload changes it. With "ss_aquarium_index" 2, showing sets
        // the flag when tank 0 is on display and not when tank 2 is. Random is index 4, which
        // equals none of tanks 0 to 3, so it sets the flag even if the same tank is drawn again.
        if (visible ? engine->config->GetInt("ss_aquarium_index") != tank : tank != 0)
            aquariumReloaded = true;
        aquariumWindow->Reload(!visible);
    }
    if (visible && pageWindow) {
        // The page alone, whatever was open when it was left.
        ShowPage(true);
        optionsWindow->Show(false);
        ShowQuestion(false);
        ShowDone(false);
    }
    result = 0;
}

// Works through the page, the question, the done window and the options in that order, so a window
// opened by an earlier step is already updated in the same frame.
void GUIScreensaverWindow::Update()
{
    if (!rootWindow->IsShown())
        return;
    // ResultBack lasts only until the next Update of the shown window, so the owner has to read it
    // in between.
    result = 0;
    if (!pageWindow)
        return;
    if (IsPageShown()) {
        // Back leaves the page open and merely sets the result; hiding the window is up to whoever
        // reads it.
        if (backButton->clicked)
            result = ResultBack;
        if (setDefaultButton->clicked) {
            ShowPage(false);
            ShowQuestion(true);
        }
        if (optionsButton->clicked) {
            ShowPage(false);
            optionsWindow->Show(true);
        }
    }

    questionWindow->Update();
    switch (questionWindow->result) {
    case GUIScreensaverDefaultQuestionWindow::ResultNo:
        ShowPage(true);
        ShowQuestion(false);
        break;
    case GUIScreensaverDefaultQuestionWindow::ResultYes:
        // This call puts the outcome into doneWindow->failureKey, so it has to run before that
        // window is shown.
        SetAsDefault();
        ShowDone(true);
        ShowQuestion(false);
        break;
    default:
        break;
    }

    doneWindow->Update();
    if (doneWindow->result == GUIScreensaverDefaultDoneWindow::ResultClosed) {
        ShowPage(true);
        ShowDone(false);
    }

    // Done with another tank chosen shows that tank behind the window at once.
    const int32_t tank = aquariumWindow->GetTank();
    // The options window reports no change of tank in its result, so the change is noticed by
    // comparing the index from before this call with the one after it.
    optionsWindow->Update();
    if (aquariumWindow->GetTank() != tank)
        aquariumReloaded = true;
    if (optionsWindow->result == GUIScreensaverOptionsWindow::ResultClosed) {
        ShowPage(true);
        optionsWindow->Show(false);
    }
}

// Reports the outcome twice: the details go to the log, a text key for the player goes to the done
// window.
void GUIScreensaverWindow::SetAsDefault()
{
    // The host runs the screensaver program installed beside the game.
    const std::string folder = platform::ProgramFolder();
    ScreensaverDefaultSetter setter(ScreensaverDefaultSetter::UserSettingsPath(),
                                    ScreensaverDefaultSetter::SaverCommand(folder),
                                    ScreensaverDefaultSetter::IsHostInstalled());
    ScreensaverDefaultSetter::Result outcome;
    std::error_code code;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // regular file and ends in WriteFailed.
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / SaverProgram, code)) {
        // A host told to run a program that is not there would show nothing.
        outcome = ScreensaverDefaultSetter::WriteFailed;
        // The setter has not run on this path, so the reason is filled in here for the warning
        // below.
        setter.error = "\"" + folder + "/" + SaverProgram + "\" does not exist";
    } else {
        outcome = setter.SetAsDefault();
    }
    if (outcome == ScreensaverDefaultSetter::Done)
        engine->log->Message("The screensaver is the desktop's screensaver in \"" + setter.settingsPath + "\"");
    else
        engine->log->Warning("The screensaver was not set as the desktop's screensaver: " + setter.error);
    doneWindow->failureKey = ScreensaverDefaultSetter::ResultTextKey(outcome);
}

// Rules 0 to 3 have their own texts, so ExitOnEscape (2) gives "SCREENSAVER_PROTECT_TEXT_1_2",
// while ExitOnAnyAction (4) and AnyInputEnds (-1) share "SCREENSAVER_PROTECT_TEXT_1". Another
// value, such as 5, gives an empty key, and Render then draws one line.
std::string GUIScreensaverWindow::NoticeActionKey(int32_t exitRule)
{
    // Any action (a move or any key) and any input name both inputs; each
    // narrower rule has words of its own.
    if (exitRule == AnyInputEnds || exitRule == GUIScreensaverOptionsWindow::ExitOnAnyAction)
        return "SCREENSAVER_PROTECT_TEXT_1";
    if (exitRule >= 0 && exitRule < GUIScreensaverOptionsWindow::ExitOnAnyAction)
        return "SCREENSAVER_PROTECT_TEXT_1_" + std::to_string(exitRule);
    return std::string();
}

void GUIScreensaverWindow::Render()
{
    if (!rootWindow->IsShown())
        return;
    if (control)
        control->Update();
    if (profileManager && !profileManager->AnyGameCompleted()) {
        // Time adds up only while the window is shown and no profile has completed the game. Show
        // does not set it back, so once the delay has passed, a later showing has the notice from
        // its first frame.
        noticeTimer += timeManager->frameTime;
        if (noticeTimer > NoticeDelay) {
            // At 9 s the opacity is (9 - 7) * 0.25 = 0.5; the limit of 0.6 is reached at 9.4 s.
            const float alpha = std::min((noticeTimer - NoticeDelay) * NoticeFadeSpeed, NoticeOpacity);
            SetShown(noticeLayer, true);
            noticeLayer->SetColor(Color(0.0f, 0.0f, 0.0f, alpha));
            if (fonts && gameTexts) {
                // The lines are drawn in front of the layer, by a copy of the font at its depth.
                VantorEngine::GUIFont* font = GUIMenuText::Font(fonts, NoticeFont);
                // Scaled so that text and layer finish together: a layer at 0.3 gives text at 0.5,
                // one at 0.6 gives opaque text.
                const Color textColour(1.0f, 1.0f, 1.0f, alpha / NoticeOpacity);
                const std::string actionKey = NoticeActionKey(noticeExitRule);
                // The key serves here just to tell whether there is a second line; its text is
                // fetched by number below.
                for (int32_t line = 0; line < (actionKey.empty() ? 1 : 2); ++line) {
                    std::u16string text = gameTexts->GetTextNumbered("SCREENSAVER_PROTECT_TEXT_", 0);
                    // This repeats the choice made in NoticeActionKey, so a change to the rules
                    // has to be made in both places.
                    if (line == 1 && noticeExitRule >= 0 &&
                        noticeExitRule < GUIScreensaverOptionsWindow::ExitOnAnyAction)
                        text = gameTexts->GetTextNumbered("SCREENSAVER_PROTECT_TEXT_1_", noticeExitRule);
                    else if (line == 1)
                        text = gameTexts->GetTextNumbered("SCREENSAVER_PROTECT_TEXT_", 1);
                    // Centres the line on the screen: a text 300 wide starts at 250.
                    const float x = (ScreenWidth - font->GetTextWidth(text)) / 2.0f;
                    guiManager->DrawText(noticeLayer, font, Vector2(x, NoticeLineHeights[line]), textColour, text);
                }
            }
        }
    }
    if (!pageWindow)
        return;
    if (IsPageShown()) {
        // control is created in the same case as pageWindow, so it needs no test here. The labels
        // take its colour to fade along with the buttons.
        const Color& colour = control->colour;
        GUIMenuText::DrawOnButton(guiManager, fonts, GUIMenuText::FontButton, backButton, colour,
                                  gameTexts->GetText("BACK"));
        GUIMenuText::DrawOnButton(guiManager, fonts, GUIMenuText::FontButton, setDefaultButton, colour,
                                  gameTexts->GetText("SCREENSAVER_DEFAULT"));
        GUIMenuText::DrawOnButton(guiManager, fonts, GUIMenuText::FontButton, optionsButton, colour,
                                  gameTexts->GetText("MAIN_MENU_OPTIONS"));
    }
    questionWindow->Render();
    doneWindow->Render();
    optionsWindow->Render();
}

} // namespace Corvalid
