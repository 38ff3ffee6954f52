/*
 * Creates the menu's seven buttons, turns a click into a MainMenuChoice and draws the texts over
 * them. Update reads the clicks into the result and feeds the hover history, while Render advances
 * the shared fade and draws with its colour. The five large buttons are handled as arrays in the
 * same top-to-bottom order throughout; places, labels and the hover sweep all depend on that
 * order. Both Update and Render do nothing while the root is not shown.
 */
#include "game/menus/GUIMainMenuWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::GUIButton;
using VantorEngine::GUIFont;
using VantorEngine::Vector2;

namespace {

// Indexed like the button arrays in this file, so a label moved here without its button would
// appear on the wrong one.
const char* const ButtonLabels[5] = {"MAIN_MENU_START_GAME", "MAIN_MENU_HIGH_SCORES", "MAIN_MENU_OPTIONS",
                                     "MAIN_MENU_HELP", "MAIN_MENU_EXIT"};

void SetShown(VantorEngine::GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

GUIMainMenuWindow::GUIMainMenuWindow(GameTools::Fonts* fonts, GameTools::GameTexts* texts, VantorEngine::Engine* engine,
                                     GameTools::GUIHelper* helper, ProfileManager* profileManager,
                                     VantorEngine::GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), profileManager(profileManager)
{
    const uint32_t visible = VantorEngine::GUIWindowFlags::Visible;
    MakeRoot(Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", parent);

    // The font has to be created before its text can be measured. A text 200 wide gives a hot spot
    // of 206, placed at x = (800 - 206) / 2 = 297.
    fonts->CreateFont(ChangeProfileFont);
    const float lineWidth = ChangeProfileMargin *
                            fonts->GetFont(ChangeProfileFont)->GetTextWidth(texts->GetText("MAIN_MENU_CHANGE_PROFILE"));
    changeProfileButton = helper->CreateButton(false, visible, Vector2((800.0f - lineWidth) * 0.5f, ChangeProfileY),
                                               Vector2(lineWidth, ChangeProfileHeight), MenuLayout::HotSpot.picture,
                                               MenuLayout::HotSpot.opacity, root);
    // Addresses of the members, so that the loop can fill them; entry i takes the place
    // ButtonTops[i].
    GUIButton** large[5] = {&startGameButton, &highScoresButton, &optionsButton, &helpButton, &exitButton};
    for (int i = 0; i < 5; ++i)
        *large[i] =
            helper->CreateButton(false, visible, Vector2(ButtonX, ButtonTops[i]), Vector2(ButtonWidth, ButtonHeight),
                                 MenuLayout::LargeButton.picture, MenuLayout::LargeButton.opacity, root);
    screensaverButton =
        helper->CreateButton(false, visible, Vector2(552.0f, 12.0f), Vector2(232.0f, 79.0f),
                             MenuLayout::ScreensaverButton.picture, MenuLayout::ScreensaverButton.opacity, root);

    control->AddWindow(changeProfileButton);
    for (GUIButton** button : large)
        control->AddWindow(*button);
    control->AddWindow(screensaverButton);
}

GUIMainMenuWindow::~GUIMainMenuWindow()
{
    // The history holds plain pointers to these buttons, so it is emptied along with them.
    for (GUIButton* button : {changeProfileButton, startGameButton, highScoresButton, optionsButton, helpButton,
                              exitButton, screensaverButton})
        helper->DestroyButton(button);
    hoverHistory.clear();
}

// Completion is looked up again on each call, so a game finished since the last showing makes the
// button appear. A sweep begun earlier may go on, but a pending hidden-effect flag is dropped.
void GUIMainMenuWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    SetShown(screensaverButton, profileManager->AnyGameCompleted());
    hiddenEffect = false;
}

// Adds a button when the pointer reaches it, not for each frame it rests there, by comparing with
// the last entry. Wrong orders are not rejected at once: apart from the restart at start game,
// entries simply collect until the history is full and is compared as a whole.
void GUIMainMenuWindow::RecordHover()
{
    GUIButton* const large[5] = {startGameButton, highScoresButton, optionsButton, helpButton, exitButton};
    for (int i = 0; i < 5; ++i) {
        GUIButton* button = large[i];
        if (!button->hovered || (!hoverHistory.empty() && hoverHistory.back() == button))
            continue;
        // Start game, high scores, start game leaves one entry, since the second visit clears the
        // history. After a whole sweep, with 5 entries ending in exit, the visit is kept as the
        // sixth.
        if (i == 0) {
            // Back at the top: the sweep goes on only straight from exit
            // after whole sweeps; anything else starts over.
            const bool continues = !hoverHistory.empty() && hoverHistory.back() == exitButton &&
                                   (hoverHistory.size() == SweepLength || hoverHistory.size() == 2 * SweepLength);
            if (!continues)
                hoverHistory.clear();
        }
        hoverHistory.push_back(button);
    }
    // Cleared on each call, so the flag lasts from one Update to the next.
    hiddenEffect = false;
    if (hoverHistory.size() == HistoryLength) {
        bool sweeps = true;
        // Entry 7, for example, has to be large[7 % 5], the options button. Match or not, the
        // history then starts again from empty.
        for (size_t i = 0; i < HistoryLength; ++i)
            sweeps = sweeps && hoverHistory[i] == large[i % SweepLength];
        hiddenEffect = sweeps;
        hoverHistory.clear();
    }
}

void GUIMainMenuWindow::Update()
{
    if (!root->IsShown())
        return;
    // A choice lasts for one Update, so the caller has to read it before the next. A hidden window
    // returns above and leaves the last result in place.
    result = MainMenuNone;
    const std::pair<GUIButton*, MainMenuChoice> choices[] = {
        {changeProfileButton, MainMenuChangeProfile},
        {startGameButton, MainMenuStartGame},
        {highScoresButton, MainMenuHighScores},
        {optionsButton, MainMenuOptions},
        {helpButton, MainMenuHelp},
        {exitButton, MainMenuExit},
        {screensaverButton, MainMenuScreensaver},
    };
    // If several buttons report a click in the same frame, the last one in the table wins.
    for (const auto& [button, choice] : choices)
        if (button->clicked)
            result = choice;
    RecordHover();
}

void GUIMainMenuWindow::Render()
{
    if (!root->IsShown())
        return;
    // The control is advanced before its colour is used, so all texts of this frame share the
    // current fade.
    control->Update();
    const VantorEngine::Color& colour = control->colour;

    const Profile* profile = profileManager->activeProfile;
    // Without an active profile there is no name to greet, and the line is left out.
    if (profile) {
        fonts->CreateFont(GreetingFont);
        GUIFont* font = fonts->GetFont(GreetingFont);
        const std::u16string line =
            GUIMenuText::Greeting(texts->GetText(profile->isNew ? "MAIN_MENU_WELCOME" : "MAIN_MENU_WELCOME_BACK"),
                                  profile->name, texts->languageCode);
        gui->DrawText(root, font, Vector2((800.0f - font->GetTextWidth(line)) * 0.5f, GreetingY), colour, line);
    }

    // The hover font changes the drawing alone; the hot spot keeps the width measured with the
    // normal font in the constructor.
    const int lineFont = changeProfileButton->hovered ? ChangeProfileHoverFont : ChangeProfileFont;
    fonts->CreateFont(lineFont);
    gui->DrawTextCentered(changeProfileButton, fonts->GetFont(lineFont), true, true, Vector2(0.0f, 0.0f), colour,
                          texts->GetText("MAIN_MENU_CHANGE_PROFILE"));

    fonts->CreateFont(ButtonFont);
    GUIButton* const large[5] = {startGameButton, highScoresButton, optionsButton, helpButton, exitButton};
    for (int i = 0; i < 5; ++i)
        gui->DrawTextCentered(large[i], fonts->GetFont(ButtonFont), true, true, Vector2(0.0f, 0.0f), colour,
                              texts->GetText(ButtonLabels[i]));

    if (screensaverButton->IsShown()) {
        fonts->CreateFont(ScreensaverFont);
        GUIFont* font = fonts->GetFont(ScreensaverFont);
        const float heights[2] = {40.0f, 15.0f};
        for (int i = 0; i < 2; ++i) {
            const std::u16string text = texts->GetTextNumbered("MAIN_MENU_SCREENSAVER_", i);
            gui->DrawText(screensaverButton, font,
                          Vector2((screensaverButton->size.x - font->GetTextWidth(text)) * 0.5f, heights[i]), colour,
                          text);
        }
    }
}

} // namespace Corvalid
