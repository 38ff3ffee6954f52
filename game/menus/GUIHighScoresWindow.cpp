#include "game/menus/GUIHighScoresWindow.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUIHighScoresWindow::GUIHighScoresWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         HighScores* highScores, VantorEngine::GUIWindow* parent,
                                         GameTools::Fonts* fonts, GameTools::GameTexts* texts)
    : engine(engine), helper(helper)
{
    (void)fonts;
    (void)texts;
    (void)highScores;
    control = new GUIAnimationControl(engine, GUIAnimationControl::windowSpeed);
    root = helper->CreateWindow(0, VantorEngine::Vector2(144.0f, 27.0f), VantorEngine::Vector2(512.0f, 512.0f),
                                "interface\\mainmenu\\window_background.jpg",
                                "interface\\mainmenu\\window_background_alpha.jpg", parent);
    control->AddWindow(root);
    button = helper->CreateButton(false, VantorEngine::GUIWindowFlags::Visible, VantorEngine::Vector2(21.0f, 23.0f),
                                  VantorEngine::Vector2(470.0f, 51.0f), "interface\\mainmenu\\button_long.jpg",
                                  "interface\\mainmenu\\button_long_alpha.jpg", root);
    control->AddWindow(button);
}

GUIHighScoresWindow::~GUIHighScoresWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(button);
    delete control;
}

void GUIHighScoresWindow::Show(bool visible, const HighScoreEntry* entry)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
    highlighted = entry;
}

void GUIHighScoresWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
