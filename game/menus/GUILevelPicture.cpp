/*
 * Shows one of 128 level pictures and cross-fades to another when the wanted number changes.
 * Picture numbers run through both sheets, and each sheet has its own back and front window, so a
 * change can cross from one sheet to the other. What is on screen is not stored in a field: Update
 * reads it back from the front windows' visible flags and frame numbers. Load has to supply the
 * sheets before Update can select a cell in them.
 */
#include "game/menus/GUILevelPicture.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderStage.h"
#include "game/menus/GUIMapElement.h"
#include "gametools/GUIHelper.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {

void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

// Tests the window's own flag, so a hidden parent does not make a chosen picture look unchosen.
bool OwnVisible(const GUIWindow* window)
{
    return (window->flags & GUIWindowFlags::Visible) != 0;
}

// A window without a shader stage counts as showing frame 0.
float FrameOf(GUIWindow* window)
{
    const VantorEngine::ShaderStage* stage = GUIMapElement::FirstStage(window);
    return stage ? stage->currentFrame : 0.0f;
}

} // namespace

GUILevelPicture::GUILevelPicture(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GUIWindow* parent)
    : helper(helper), shaderManager(engine->shaderManager), timeManager(engine->timeManager)
{
    const uint32_t visible = GUIWindowFlags::Visible;
    area = helper->CreateWindow(visible, Vector2(620.0f, 80.0f), Vector2(0.0f, 0.0f), "", "", parent);
    frame = helper->CreateWindow(visible, Vector2(0.0f, 0.0f), Vector2(256.0f, 256.0f),
                                 "interface\\map\\thumbnails_window.jpg", "interface\\map\\thumbnails_window_alpha.jpg",
                                 area);
    frame->SetLayer(3);
    // Per sheet a back and a front picture, the front one drawn over the back.
    for (int sheet = 0; sheet < 2; ++sheet) {
        // The pictures start hidden and without a sheet; Load supplies the shader and ShowCell the
        // visibility.
        for (GUIWindow** picture : {&back[sheet], &front[sheet]})
            *picture = helper->CreateWindow(0, Vector2(18.0f, 14.0f), Vector2(128.0f, 128.0f), "", "", area);
        front[sheet]->SetLayer(2);
    }
}

GUILevelPicture::~GUILevelPicture()
{
    for (GUIWindow* window : {area, frame, back[0], front[0], back[1], front[1]})
        helper->DestroyWindow(window);
}

void GUILevelPicture::Load(bool load)
{
    // Repeated calls with the same value do no work, so a caller may ask for the sheets each time
    // the menu is shown.
    if (loaded == load)
        return;
    loaded = load;
    for (int sheet = 0; sheet < 2; ++sheet) {
        VantorEngine::ShaderDescriptor descriptor;
        if (load)
            shaderManager->MakeDescriptor(
                descriptor, VantorEngine::ShaderStage::TypeSpriteSheet, 8, 8, SheetCells, 0.0f,
                sheet == 0 ? "interface\\map\\thumbnails_0.jpg" : "interface\\map\\thumbnails_1.jpg", "32bit", true);
        else
            shaderManager->MakeStaticDescriptor("", "32bit", descriptor, true);
        back[sheet]->SetShader(descriptor);
        front[sheet]->SetShader(descriptor);
        // Hidden, so that the next update shows the chosen cell afresh.
        SetShown(back[sheet], false);
        SetShown(front[sheet], false);
    }
}

// Selects the sheet and then the cell in it: picture 70 is cell 6 of sheet 1. The other sheet's
// window is hidden, so one window of the pair is visible afterwards.
void GUILevelPicture::ShowCell(GUIWindow* const (&windows)[2], uint32_t picture)
{
    const int sheet = picture < SheetCells ? 0 : 1;
    SetShown(windows[sheet], true);
    SetShown(windows[1 - sheet], false);
    if (VantorEngine::ShaderStage* stage = GUIMapElement::FirstStage(windows[sheet]))
        stage->currentFrame = float(picture % SheetCells);
}

void GUILevelPicture::Update(uint32_t wanted, bool mapFadedIn)
{
    // The reverse of ShowCell: front[1] at frame 6 gives 6 + 64 = 70. With neither front window
    // visible the number means nothing, which is why the next condition tests for that case as
    // well.
    const uint32_t shown =
        OwnVisible(front[0]) ? uint32_t(FrameOf(front[0])) : uint32_t(FrameOf(front[1])) + SheetCells;
    if (shown != wanted || (!OwnVisible(front[0]) && !OwnVisible(front[1]))) {
        fade = 0.0f;
        // Straight after Load there is no earlier picture, so the back stays hidden and the new
        // one fades in alone.
        if (OwnVisible(front[0]) || OwnVisible(front[1]))
            ShowCell(back, shown);
        ShowCell(front, wanted);
    }
    // Starting above 1 makes the clamp below give full opacity, so the picture does not fade on
    // its own while the map does.
    if (!mapFadedIn)
        fade = 1.0001f;
    // Opacity grows by 8 per unit of frameTime, so a fade is complete after 0.125 units.
    fade += timeManager->frameTime * 8.0f;
    const Color colour(1.0f, 1.0f, 1.0f, std::min(fade, 1.0f));
    for (GUIWindow* picture : front)
        if (OwnVisible(picture))
            picture->SetColor(colour);
}

void GUILevelPicture::SetColor(const Color& colour, bool mapFadedIn)
{
    frame->SetColor(colour);
    for (GUIWindow* picture : back)
        picture->SetColor(colour);
    // Once the map has faded in, the front pictures' opacity belongs to the fade in Update, and
    // writing the map's colour here would overwrite it.
    if (!mapFadedIn)
        for (GUIWindow* picture : front)
            picture->SetColor(colour);
}

} // namespace Corvalid
