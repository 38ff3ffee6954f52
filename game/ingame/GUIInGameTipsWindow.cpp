/*
 * Shows one gameplay tip at a time in a small framed window: a title, a few centred or indented
 * lines, turning 3D models for some tips, a check box and an OK button. The constructor builds the
 * models of all tips up front and hides them; Show picks a tip, and from then on only visibility
 * changes. While the root is shown, Update turns the models and reports closing through the result
 * field, and Render draws the text for the same tip number. The check box state is read from the
 * active profile on opening and written back on closing.
 */
#include "game/ingame/GUIInGameTipsWindow.h"

#include "game/ingame/TipIllustration.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/MenuLayout.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Controls.h"
#include "engine/core/Matrix4.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <cmath>

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Matrix4;
using VantorEngine::Vector2;
using VantorEngine::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;

struct TipText {
    const char* prefix;
    int32_t lines;
};

// Render indexes this table with the tip number, so the rows must stand in the order of the Tip
// constants. The count says how many numbered texts are fetched, from 0 up to lines - 1.
const TipText TipTexts[] = {
    {"TIP_START_GAME_", 5}, {"TIP_COLLECT_BONUSES_", 3}, {"TIP_COLLECT_JEWELS_", 4},
    {"TIP_GUNS_", 3},       {"TIP_CHESTS_", 3},          {"TIP_MINES_", 3},
};

// Touches the Visible bit alone and leaves the window's other flags as they are. The bit has to be
// written before UpdateVisibility is called.
void SetVisibleBit(GUIWindow* window, bool visible)
{
    if (visible)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

GUIInGameTipsWindow::GUIInGameTipsWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                         ProfileManager* profileManager, GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), timeManager(engine->timeManager),
      shaderManager(engine->shaderManager), modelManager(engine->modelManager), profileManager(profileManager)
{
    // Tips fade in more slowly than the other windows.
    control->speed = FadeSpeed;
    // The root has to exist before the controls and the model holders, which are all created as
    // its children.
    MakeRoot(Vector2(MenuLayout::FrameLeft, 186.0f), MenuLayout::SmallFrameSize, MenuLayout::MediumFrame.picture,
             MenuLayout::MediumFrame.opacity, parent);
    showTipsBox = helper->CreateCheckBox(1, Vector2(31.0f, 31.0f), MenuLayout::CheckBoxSize,
                                         MenuLayout::CheckBox.picture, MenuLayout::CheckBox.opacity, root);
    okButton = helper->CreateButton(false, 1, Vector2(339.0f, 22.0f), MenuLayout::SmallButtonSize,
                                    MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);

    VantorEngine::ShaderDescriptor bonusMaterial;
    shaderManager->MakeDescriptor(bonusMaterial, 2, 1, 1, 2, 1.0f, "blocks\\simple\\bonus_1x1x1_1_0.jpg", "", false);
    // Bonus and mine share one position; they carry different tip numbers, so they are not shown
    // together.
    AddIllustration("blocks\\high-poly\\simple\\simple_1x1x1.MLF", &bonusMaterial, Vector2(50.0f, 180.0f),
                    TipCollectBonuses, false);
    AddTexturedIllustration("blocks\\common\\advanced\\mine.mlf", "blocks\\advanced\\mine.jpg", "",
                            Vector2(50.0f, 180.0f), TipMines, false);
    const char* const jewels[] = {"emerald", "pearl", "diamond"};
    TipIllustration* last = nullptr;
    // Nine jewels in one row, 48 apart: the first emerald stands at x = 60, the last diamond
    // (index 2 * 3 + 2 = 8) at 60 + 384 = 444.
    for (int32_t jewel = 0; jewel < 3; ++jewel) {
        const std::string name = jewels[jewel];
        const std::string opacity = name == "pearl" ? "" : "bonuses\\" + name + "_alpha.jpg";
        for (int32_t colour = 0; colour < 3; ++colour)
            last = AddTexturedIllustration(
                "bonuses\\" + name + ".mlf", "bonuses\\" + name + "_" + std::to_string(colour) + ".jpg", opacity,
                Vector2(60.0f + 48.0f * static_cast<float>(jewel * 3 + colour), 190.0f), TipCollectJewels, true);
    }
    if (last && last->model)
        last->model->flags |= VantorEngine::ModelFlags::TwoPasses;
    for (GUIWindow* faded : std::initializer_list<GUIWindow*>{okButton, showTipsBox})
        control->AddWindow(faded);
    spinAngle = 0.0f;
    // No illustration is registered under TipNone, so this hides them all until Show names a tip.
    ShowItemsOfTip(TipNone);
}

GUIInGameTipsWindow::~GUIInGameTipsWindow()
{
    // The holder windows are reachable only through the items, so they must be destroyed before
    // DeleteItems frees the records.
    for (TipIllustration* item : items)
        helper->DestroyWindow(item->window);
    DeleteItems();
    helper->DestroyCheckBox(showTipsBox);
    helper->DestroyButton(okButton);
}

// Frees the records only, not the windows they point to.
void GUIInGameTipsWindow::DeleteItems()
{
    for (TipIllustration* item : items)
        delete item;
    items.clear();
}

// Builds a one-stage material and hands it to AddIllustration. An opacity texture switches the
// material to alpha blending; without a colour texture no material is passed and the model's
// surfaces are left as loaded.
TipIllustration* GUIInGameTipsWindow::AddTexturedIllustration(const std::string& modelFile, const std::string& texture,
                                                              const std::string& opacityTexture,
                                                              const Vector2& position, int32_t forTip, bool still)
{
    if (texture.empty())
        return AddIllustration(modelFile, nullptr, position, forTip, still);
    const bool blended = !opacityTexture.empty();
    VantorEngine::ShaderDescriptor material;
    material.SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                        blended ? VantorEngine::ShaderDescriptor::AlphaBlending : 0);
    if (blended) {
        material.sourceBlend = 4;
        material.destinationBlend = 5;
    }
    material.AddStage(0, 1, 1, 1, 1, 0.0f, texture, opacityTexture, 1);
    return AddIllustration(modelFile, &material, position, forTip, still);
}

// Loads a model into its own 1 by 1 holder window, prepares it for turning about its centre and
// registers it for one tip. The returned item is never null, but its model is null if the holder
// got none, so callers must test that.
TipIllustration* GUIInGameTipsWindow::AddIllustration(const std::string& modelFile,
                                                      const VantorEngine::ShaderDescriptor* material,
                                                      const Vector2& position, int32_t forTip, bool still)
{
    GUIWindow* holder = helper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", root);
    holder->LoadModel(modelFile);
    VantorEngine::Model* model = holder->model;
    if (model) {
        // The model is made visible for the measurement only; afterwards the bit returns to its
        // earlier state, whichever that was.
        const uint32_t visible = model->flags & VantorEngine::ModelFlags::Visible;
        model->flags |= VantorEngine::ModelFlags::Visible;
        model->Update(false);
        VantorEngine::BoundingBox box;
        model->ComputeBoundingBox(box, false);
        model->flags = (model->flags & ~VantorEngine::ModelFlags::Visible) | visible;
        // Centred on its box and scaled; this becomes the base of every turn.
        model->base = Matrix4::Translation(Vector3(-box.centre.x, -box.centre.y, -box.centre.z));
        // Order matters: the model is first moved so that its box centre lies at the origin, then
        // scaled, and the result is stored as the new base. Scaled first, the unscaled offset
        // would no longer match the centre.
        model->ResetTransform();
        model->Transform(Matrix4::Scaling(Vector3(IllustrationScale, IllustrationScale, IllustrationScale)));
        model->flags |= VantorEngine::ModelFlags::ZTest;
        model->base = model->world;
        // A still model is frozen at time 0; the others loop their animation.
        if (VantorEngine::AnimationController* animation = model->animation.get()) {
            animation->loop = still ? 0 : 1;
            animation->time = 0.0f;
            animation->playing = still ? 0 : 1;
        }
        // Update sets the model's whole transform itself, so the window's automatic one is turned
        // off.
        holder->autoTransform = false;
        if (material) {
            for (auto& surface : model->surfaces)
                if (surface)
                    surface->SetShader(*material);
            // A model with an opacity texture loses lighting and moves to the other draw class and
            // to layer 2. Emeralds and diamonds take this path.
            if (material->stageCount > 0 && !material->stages[0].opacityName.empty()) {
                model->flags &= ~(VantorEngine::ModelFlags::Lighting | VantorEngine::ModelFlags::DrawClassA);
                model->flags |= VantorEngine::ModelFlags::DrawClassB;
                holder->SetLayer(2);
            }
        }
    }
    auto* item = new TipIllustration{holder, model, position, forTip};
    items.push_back(item);
    return item;
}

void GUIInGameTipsWindow::ShowItemsOfTip(int32_t shown)
{
    for (TipIllustration* item : items)
        SetVisibleBit(item->window, item->tip == shown);
}

// Stores the tip and switches the illustrations on hiding as well as on showing; the check box is
// reloaded only on showing.
void GUIInGameTipsWindow::Show(bool visible, int32_t newTip)
{
    GUIMenuWindow::Show(visible);
    tip = newTip;
    if (visible) {
        const Profile* profile = profileManager->activeProfile;
        // Without an active profile the box starts ticked.
        showTipsAtOpen = profile ? profile->showTips : 1;
        showTipsBox->checked = showTipsAtOpen != 0;
    }
    ShowItemsOfTip(tip);
}

// Does nothing while the root is hidden, so result then keeps its last value. The window does not
// hide itself on closing; it only sets ResultClosed.
void GUIInGameTipsWindow::Update()
{
    if (!root->IsShown())
        return;
    spinAngle -= 3.0f * timeManager->frameTime;
    const Vector2 origin = root->GetAbsolutePosition();
    for (TipIllustration* item : items) {
        VantorEngine::Model* model = item->model;
        if (!model)
            continue;
        // spinAngle is an absolute angle, so each frame starts again from the centred base;
        // without the reset the turns would pile up. The spin comes first, then the fixed tilts,
        // and the move to the item's place in the root comes last so that the model turns on the
        // spot.
        model->ResetTransform();
        model->Transform(Matrix4::RotationZ(spinAngle));
        model->Transform(Matrix4::RotationAxis(Vector3(0.0f, 1.0f, 0.0f), Pi));
        model->Transform(Matrix4::RotationX(5.0f * Pi / 8.0f));
        model->Transform(Matrix4::Translation(Vector3(origin.x + item->position.x, origin.y + item->position.y, 0.0f)));
    }
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ESCAPE") || controls->WasKeyPressed("ENTER")) {
        result = ResultClosed;
        controls->BlockKeys();
        Profile* profile = profileManager->activeProfile;
        // Saves only if the box differs from its state on opening, so closing without a change
        // writes nothing.
        if (profile && showTipsBox->checked != (showTipsAtOpen != 0)) {
            profile->showTips = showTipsBox->checked ? 1 : 0;
            profile->Save();
        }
    }
}

// Draws one line centred in the window at height y. Each bar toggles the marked font and is not
// drawn itself: in "a|b|c" only b is marked, and an unpaired bar marks the rest of the line.
void GUIInGameTipsWindow::DrawMarkedText(VantorEngine::GUIFont* markedFont, const VantorEngine::Color& colour,
                                         GUIWindow* on, VantorEngine::GUIFont* normalFont, float y,
                                         const std::u16string& text)
{
    if (!normalFont)
        return;
    if (text.find(u'|') == std::u16string::npos) {
        // This call takes absolute coordinates, hence the added origin; the character-by-character
        // branch below passes positions relative to the window.
        const Vector2 origin = on->GetAbsolutePosition();
        gui->windowFonts[gui->GetWindowFont(normalFont, on)]->DrawText(
            Vector2(origin.x + (on->size.x - normalFont->GetTextWidth(text)) * 0.5f, origin.y + y), colour, text);
        return;
    }
    std::u16string plain;
    for (char16_t c : text)
        if (c != u'|')
            plain += c;
    // Centring uses the text without its bars: a width of 100 in a window 300 wide starts at x =
    // 100.
    float x = (on->size.x - normalFont->GetTextWidth(plain)) * 0.5f;
    bool marked = false;
    for (char16_t c : text) {
        if (c == u'|') {
            marked = !marked;
            continue;
        }
        const std::u16string one(1, c);
        gui->DrawText(on, marked && markedFont ? markedFont : normalFont, Vector2(x, y), colour, one);
        // The step uses the normal font's width for marked characters too, in keeping with the
        // width measured for centring. The two fonts therefore need similar character widths.
        x += normalFont->GetTextWidth(one);
    }
}

void GUIInGameTipsWindow::Render()
{
    if (!root->IsShown())
        return;
    // Advances the fade before anything is drawn, as all texts below use the control's colour.
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    // Every font fetched below must be in this list. A font that is still null only drops the
    // texts that depend on it.
    for (int32_t index : {2, 3, 7, 8, 9})
        fonts->CreateFont(index);
    VantorEngine::GUIFont* title = fonts->GetFont(7);
    VantorEngine::GUIFont* body = fonts->GetFont(2);
    VantorEngine::GUIFont* marked = fonts->GetFont(3);
    const Vector2 origin = root->GetAbsolutePosition();
    const auto centred = [&](VantorEngine::GUIFont* font, float y, const std::u16string& text) {
        if (font)
            gui->windowFonts[gui->GetWindowFont(font, root)]->DrawText(
                Vector2(origin.x + (root->size.x - font->GetTextWidth(text)) * 0.5f, origin.y + y), colour, text);
    };
    centred(title, 206.0f, texts->GetText(tip == TipStartGame ? "TIP_WELCOME_TITLE" : "TIP_TITLE"));
    // The range check guards the table lookup; with TipNone only the title and the captions of the
    // box and button are drawn.
    if (tip >= 0 && tip < TipNone && body) {
        const TipText& lines = TipTexts[tip];
        for (int32_t line = 0; line < lines.lines; ++line) {
            const std::u16string text = texts->GetTextNumbered(lines.prefix, line);
            switch (tip) {
            case TipStartGame: {
                // Five heights for the five lines of this tip, with a wider gap of 30 before the
                // fourth. Raising the line count in the table needs another entry here.
                const float ys[] = {179.0f, 157.0f, 135.0f, 105.0f, 83.0f};
                DrawMarkedText(marked, colour, root, body, ys[line], text);
                break;
            }
            case TipCollectBonuses:
            case TipMines:
                // The first two lines start at x = 80 to clear the model centred at x = 50; the
                // third, at height 133, runs below it and starts at 20.
                gui->DrawText(root, body, Vector2(line < 2 ? 80.0f : 20.0f, 179.0f - 23.0f * line), colour, text);
                break;
            case TipCollectJewels:
                // Starts at 150 rather than 179 to leave room for the row of jewels at height 190;
                // the four lines end at 84.
                centred(body, 150.0f - 22.0f * line, text);
                break;
            case TipGuns:
                DrawMarkedText(marked, colour, root, body, 179.0f - 23.0f * line, text);
                break;
            case TipChests:
                gui->DrawTextCentered(root, body, true, false, Vector2(0.0f, 179.0f - 23.0f * line), colour, text);
                break;
            default:
                break;
            }
        }
    }
    if (VantorEngine::GUIFont* notice = fonts->GetFont(9))
        gui->DrawText(showTipsBox, notice, Vector2(39.0f, 4.0f), colour, texts->GetText("TIP_SHOW_TIPS"));
    if (VantorEngine::GUIFont* label = fonts->GetFont(8))
        gui->DrawTextCentered(okButton, label, true, true, Vector2(0.0f, 0.0f), colour, texts->GetText("OK"));
}

} // namespace Corvalid
