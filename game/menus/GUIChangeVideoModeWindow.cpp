/*
 * Puts a full-screen notice up before a video mode switch and fades it out afterwards. Show
 * replaces an earlier notice and pushes one frame through the engine at once, so that the picture
 * is visible before the caller goes on. Update then does nothing until fading is set, after which
 * it lowers the opacity of picture and text together and destroys the notice at the end.
 */
#include "game/menus/GUIChangeVideoModeWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"
#include "platform/window/MessagePump.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::Vector2;

const std::string GUIChangeVideoModeWindow::Picture = "interface\\mainmenu\\change_video_mode.jpg";

GUIChangeVideoModeWindow::GUIChangeVideoModeWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                                   GameTools::Fonts* fonts, GameTools::GameTexts* texts)
    : engine(engine), timeManager(engine->timeManager), guiManager(engine->guiManager), helper(helper), fonts(fonts),
      texts(texts)
{}

GUIChangeVideoModeWindow::~GUIChangeVideoModeWindow()
{
    helper->DestroyWindow(notice);
}

void GUIChangeVideoModeWindow::DrawText(float alpha)
{
    fonts->CreateFont(NoticeFont);
    guiManager->DrawTextCentered(notice, fonts->GetFont(NoticeFont), true, true, Vector2(0.0f, 0.0f),
                                 Color(1.0f, 1.0f, 1.0f, alpha), texts->GetText("CHANGE_VIDEO_MODE_TEXT"));
}

void GUIChangeVideoModeWindow::Show()
{
    platform::Message message;
    // Empties the message queue first, so that pending window messages are handled before the
    // notice is built.
    while (platform::MessagePump::Peek(message))
        platform::MessagePump::Dispatch(message);
    // A notice of an earlier switch that is still fading goes first: only one
    // notice exists at a time.
    helper->DestroyWindow(notice);
    notice = nullptr;
    fading = false;
    const uint32_t flags = VantorEngine::GUIWindowFlags::Visible | VantorEngine::GUIWindowFlags::DepthFront;
    notice = helper->CreateWindow(flags, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), Picture, "32bit", nullptr);
    // Text has to be drawn anew for each frame; this call serves the frame that engine->Update()
    // produces below.
    DrawText(1.0f);
    engine->window->Update();
    engine->controls->Update();
    engine->Update();
    // Again for the frame that stays on screen while the worker runs.
    DrawText(1.0f);
}

void GUIChangeVideoModeWindow::Update()
{
    if (!fading || !notice)
        return;
    elapsed += timeManager->frameTime;
    // Fully opaque until one second before FadeStart, then falling linearly to 0 at FadeStart;
    // half a second before it, alpha is 0.5.
    const float alpha = std::clamp(FadeStart - elapsed, 0.0f, 1.0f);
    notice->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
    DrawText(alpha);
    if (alpha < Invisible) {
        fading = false;
        helper->DestroyWindow(notice);
        // Cleared so that neither the destructor nor the next Show destroys the same window again.
        notice = nullptr;
    }
}

} // namespace Corvalid
