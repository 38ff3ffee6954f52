#include "game/menus/GUIScreensaverWindow.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "game/app/ProfileManager.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

namespace {

using VantorEngine::Color;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

// Blend factors of the notice layer: source alpha over inverse source alpha.
constexpr uint32_t BlendSourceAlpha = 4;
constexpr uint32_t BlendInverseSourceAlpha = 5;
constexpr int32_t NoticeFont = 9;
constexpr float ScreenWidth = 800.0f;
constexpr float NoticeLineHeights[2] = {314.0f, 291.0f};

} // namespace

GUIScreensaverWindow::GUIScreensaverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                           GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts,
                                           ProfileManager* profileManager, GUIAquariumWindow*)
    : engine(engine), guiManager(engine->guiManager), timeManager(engine->timeManager), guiHelper(guiHelper),
      fonts(fonts), gameTexts(gameTexts), profileManager(profileManager)
{
    // The screensaver always swims in an aquarium of its own.
    aquariumWindow = new GUIAquariumWindow(engine, guiHelper, nullptr);
    ownAquarium = true;
    rootWindow =
        guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", aquariumWindow->GetFrontWindow());
    // A root of its own in front of the ordinary windows, blended by its colour's alpha.
    noticeLayer = guiHelper->CreateWindow(GUIWindowFlags::DepthMiddle, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "",
                                          "", nullptr);
    VantorEngine::ShaderManager* shaders = engine->shaderManager;
    VantorEngine::ShaderDescriptor material;
    material.SetDefault(shaders->log, shaders->memoryManager, shaders->fileManager, shaders->timeManager, 0);
    material.flags |= VantorEngine::ShaderDescriptor::AlphaBlending;
    material.sourceBlend = BlendSourceAlpha;
    material.destinationBlend = BlendInverseSourceAlpha;
    noticeLayer->SetShader(material);
    noticeTimer = 0.0f;
    result = 0;
}

GUIScreensaverWindow::~GUIScreensaverWindow()
{
    guiHelper->DestroyWindow(rootWindow);
    guiHelper->DestroyWindow(noticeLayer);
    if (ownAquarium)
        delete aquariumWindow;
}

void GUIScreensaverWindow::Show(bool)
{
    // The screensaver is only ever shown.
    rootWindow->flags |= GUIWindowFlags::Visible;
    rootWindow->UpdateVisibility();
    aquariumWindow->Load(false);
    result = 0;
}

void GUIScreensaverWindow::Render()
{
    if (!rootWindow->IsShown())
        return;
    if (!profileManager || profileManager->AnyGameCompleted())
        return;
    noticeTimer += timeManager->frameTime;
    if (noticeTimer <= NoticeDelay)
        return;
    const float alpha = std::min((noticeTimer - NoticeDelay) * NoticeFadeSpeed, NoticeOpacity);
    noticeLayer->flags |= GUIWindowFlags::Visible;
    noticeLayer->UpdateVisibility();
    noticeLayer->SetColor(Color(0.0f, 0.0f, 0.0f, alpha));
    if (!fonts || !gameTexts)
        return;
    // The lines are drawn in front of the layer, by a copy of the font at its depth.
    VantorEngine::GUIFont* font = fonts->GetFont(NoticeFont);
    const Color textColour(1.0f, 1.0f, 1.0f, alpha / NoticeOpacity);
    for (int32_t line = 0; line < 2; ++line) {
        const std::u16string text = gameTexts->GetTextNumbered("SCREENSAVER_PROTECT_TEXT_", line);
        const float x = (ScreenWidth - font->GetTextWidth(text)) / 2.0f;
        guiManager->DrawText(noticeLayer, font, Vector2(x, NoticeLineHeights[line]), textColour, text);
    }
}

} // namespace Corvalid
