#include "game/menus/GUIScreensaverDefaultQuestionWindow.h"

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

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

GUIScreensaverDefaultQuestionWindow::GUIScreensaverDefaultQuestionWindow(VantorEngine::Engine* engine,
                                                                         GameTools::GUIHelper* helper,
                                                                         GameTools::Fonts* fonts,
                                                                         VantorEngine::GUIWindow* parent,
                                                                         GameTools::GameTexts* texts)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 206.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    yesButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(97.0f, 23.0f), Vector2(152.0f, 51.0f),
                                     "interface\\mainmenu\\button_small.jpg",
                                     "interface\\mainmenu\\button_small_alpha.jpg", root);
    noButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(263.0f, 23.0f), Vector2(152.0f, 51.0f),
                                    "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(yesButton);
    control->AddWindow(noButton);
}

GUIScreensaverDefaultQuestionWindow::~GUIScreensaverDefaultQuestionWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(yesButton);
    helper->DestroyButton(noButton);
}

void GUIScreensaverDefaultQuestionWindow::Update()
{
    if (!root->IsShown())
        return;
    result = 0;
    // Both keys are read before the block set below would hide them: ENTER
    // and ESCAPE in one frame answer yes.
    const bool escape = controls->WasKeyPressed("ESCAPE");
    const bool enter = controls->WasKeyPressed("ENTER");
    if (noButton->clicked || escape) {
        result = ResultNo;
        controls->keysBlocked = true;
    }
    if (yesButton->clicked || enter) {
        result = ResultYes;
        controls->keysBlocked = true;
    }
}

void GUIScreensaverDefaultQuestionWindow::Render()
{
    if (!root->IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour,
                             texts->GetText("SCREENSAVER_DEFAULT_QUESTION_TITLE"));
    const float heights[4] = {145.0f, 123.0f, 101.0f, 79.0f};
    for (int32_t i = 0; i < 4; ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, heights[i], colour,
                                 texts->GetTextNumbered("SCREENSAVER_DEFAULT_QUESTION_", i));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, yesButton, colour, texts->GetText("YES"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, noButton, colour, texts->GetText("NO"));
}

} // namespace Corvalid
