#include "game/menus/GUIScreensaverDefaultDoneWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

GUIScreensaverDefaultDoneWindow::GUIScreensaverDefaultDoneWindow(VantorEngine::Engine* engine,
                                                                 GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                                                 VantorEngine::GUIWindow* parent,
                                                                 GameTools::GameTexts* texts)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 192.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    okButton = helper->CreateButton(true, VantorEngine::GUIWindowFlags::Visible, Vector2(180.0f, 23.0f),
                                    Vector2(152.0f, 51.0f), "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(okButton);
}

GUIScreensaverDefaultDoneWindow::~GUIScreensaverDefaultDoneWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(okButton);
}

std::string GUIScreensaverDefaultDoneWindow::TitleKey() const
{
    return failureKey.empty() ? "SCREENSAVER_DEFAULT_DONE_TITLE" : "SCREENSAVER_DEFAULT_FAILED_TITLE";
}

std::string GUIScreensaverDefaultDoneWindow::LinesKey() const
{
    return failureKey.empty() ? "SCREENSAVER_DEFAULT_DONE_" : failureKey;
}

void GUIScreensaverDefaultDoneWindow::Update()
{
    if (!root->IsShown())
        return;
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ESCAPE") || controls->WasKeyPressed("ENTER")) {
        result = 1;
        controls->keysBlocked = true;
    }
}

void GUIScreensaverDefaultDoneWindow::Render()
{
    if (!root->IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour, texts->GetText(TitleKey()));
    const std::string lines = LinesKey();
    const float heights[4] = {145.0f, 123.0f, 101.0f, 79.0f};
    for (int32_t i = 0; i < 4; ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, heights[i], colour,
                                 texts->GetTextNumbered(lines, i));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
}

} // namespace Corvalid
