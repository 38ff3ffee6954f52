/*
 * Builds the menu backdrop in two lifetimes. The root, the container and the aquarium object last
 * as long as this object, while the tank's contents and the four model windows exist between
 * Show(true) and Show(false). Show drives everything: it switches the root and the aquarium's
 * root, then loads or releases. Layers are counted up from the tank's front window, so the
 * stacking follows wherever the aquarium places itself.
 */
#include "game/menus/GUIMainMenuBackgroundWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

const std::string GUIMainMenuBackgroundWindow::ChestModel = "interface\\mainmenu\\chest.mlf";
const std::string GUIMainMenuBackgroundWindow::LogoModels[3] = {
    "interface\\mainmenu\\logo_0.mlf", "interface\\mainmenu\\logo_1.mlf", "interface\\mainmenu\\logo_2.mlf"};

namespace {

// Accepts null because the chest and the logos have no windows while the backdrop is hidden.
void SetShown(GUIWindow* window, bool shown)
{
    if (!window)
        return;
    if (shown)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

GUIMainMenuBackgroundWindow::GUIMainMenuBackgroundWindow(GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                                         VantorEngine::Engine* engine, GameTools::GameTexts* texts,
                                                         GUIWindow* menuRoot)
    : engine(engine), helper(helper), fonts(fonts), texts(texts)
{
    // The root starts hidden and Show switches it on; the container is visible from the start and
    // so depends on the root.
    root = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", menuRoot);
    container = helper->CreateWindow(VantorEngine::GUIWindowFlags::Visible, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f),
                                     "", "", root);
    aquarium = new GUIAquariumWindow(engine, helper, root);
}

GUIMainMenuBackgroundWindow::~GUIMainMenuBackgroundWindow()
{
    DestroyModels();
    helper->DestroyWindow(root);
    helper->DestroyWindow(container);
    delete aquarium;
}

// Clears the pointers as well, so that ShowModels skips the destroyed windows and a repeated call
// does not hand them to the helper again. The loop takes the pointers by reference in order to
// reset the array itself.
void GUIMainMenuBackgroundWindow::DestroyModels()
{
    helper->DestroyWindow(chest);
    chest = nullptr;
    for (GUIWindow*& logo : logos) {
        helper->DestroyWindow(logo);
        logo = nullptr;
    }
}

void GUIMainMenuBackgroundWindow::Show(bool visible)
{
    SetShown(root, visible);
    // The aquarium's own root is the parent of its front window.
    SetShown(aquarium->GetFrontWindow()->parent, visible);
    if (visible) {
        // A backdrop shown twice keeps one set of windows.
        aquarium->Unload();
        DestroyModels();
        // The tank is loaded before the models because LoadModels reads the layer of its front
        // window.
        aquarium->Load(true);
        LoadModels();
        ShowModels(true);
    } else {
        aquarium->Unload();
        DestroyModels();
    }
}

// With the tank's front at layer 10, the chest gets 11, the logos 12 to 14 and the container 15. A
// further model needs a layer below the container's, so the container's offset has to grow with
// it.
void GUIMainMenuBackgroundWindow::LoadModels()
{
    const int32_t top = aquarium->GetFrontWindow()->layer;
    chest = CreateModelWindow(ChestModel, ModelSpeed, top + 1);
    for (int i = 0; i < 3; ++i)
        logos[i] = CreateModelWindow(LogoModels[i], ModelSpeed, top + 2 + i);
    container->SetLayer(top + 5);
}

GUIWindow* GUIMainMenuBackgroundWindow::CreateModelWindow(const std::string& modelFile, float speed, int32_t layer)
{
    GUIWindow* window = helper->CreateWindow(VantorEngine::GUIWindowFlags::Visible, Vector2(0.0f, 0.0f),
                                             Vector2(1.0f, 1.0f), "", "", root);
    window->LoadModel(modelFile);
    window->SetLayer(layer);
    // A model without an animation, or a window left without a model, is still returned and simply
    // stays still.
    if (window->model && window->model->animation) {
        VantorEngine::AnimationController* animation = window->model->animation.get();
        animation->speed = speed;
        animation->loop = 1;
        animation->playing = 1;
    }
    return window;
}

void GUIMainMenuBackgroundWindow::ShowModels(bool visible)
{
    SetShown(chest, visible);
    for (GUIWindow* logo : logos)
        SetShown(logo, visible);
}

} // namespace Corvalid
