/*
 * Puts one element of the level map on screen as a model, an offset shadow and an
 * invisible-until-enabled button over them. LoadModels prepares one set of models for the elements
 * to draw from, and the constructor picks a pair from it by the kind found in the element's name.
 * The state doubles as the frame number of the model's texture, so changing state or hovering
 * means writing a frame into the cached shader stage. That cache has to be renewed whenever the
 * window's model changes.
 */
#include "game/menus/GUIMapElement.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/Octree.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderStage.h"
#include "game/widgets/GUIMenuButton.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Matrix4;
using VantorEngine::Vector2;
using VantorEngine::Vector3;

namespace {

void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

// An octree has a transform of its own, which has to be kept in step with the model's matrix.
void PlaceAt(GUIWindow* window, const Matrix4& world)
{
    if (!window->model)
        return;
    window->model->world = world;
    if (window->model->octree)
        window->model->octree->SetTransform(world);
}

struct ModelFiles {
    const char* model;
    const char* shadow;
    const char* shadowAlpha;
};

// The rows follow the order of the slots in LoadModels. The two checkpoint models share one shadow
// picture.
const ModelFiles ModelFileSets[5] = {
    {"interface\\map\\start.mlf", "interface\\map\\start_shadow.jpg", "interface\\map\\start_shadow_alpha.jpg"},
    {"interface\\map\\path.mlf", "interface\\map\\path_shadow.jpg", "interface\\map\\path_shadow_alpha.jpg"},
    {"interface\\map\\path_checkpoint.mlf", "interface\\map\\checkpoint_shadow.jpg",
     "interface\\map\\checkpoint_shadow_alpha.jpg"},
    {"interface\\map\\checkpoint.mlf", "interface\\map\\checkpoint_shadow.jpg",
     "interface\\map\\checkpoint_shadow_alpha.jpg"},
    {"interface\\map\\finish.mlf", "interface\\map\\finish_shadow.jpg", "interface\\map\\finish_shadow_alpha.jpg"},
};

} // namespace

// Each file is loaded once: the shadow is a copy of the model whose surfaces are all given the
// shadow picture. The caller owns the ten models and hands them back through DeleteModels. They
// have to outlive the elements, since SetPathModel still picks from them later.
GUIMapElement::Models GUIMapElement::LoadModels(VantorEngine::ModelManager* modelManager,
                                                VantorEngine::ShaderManager* shaderManager)
{
    Models models;
    VantorEngine::Model** slots[5][2] = {{&models.start, &models.startShadow},
                                         {&models.path, &models.pathShadow},
                                         {&models.pathCheckpoint, &models.pathCheckpointShadow},
                                         {&models.checkpoint, &models.checkpointShadow},
                                         {&models.finish, &models.finishShadow}};
    for (int i = 0; i < 5; ++i) {
        auto* model = new VantorEngine::Model;
        modelManager->ReloadModel(0x20, model, ModelFileSets[i].model);
        auto* shadow = new VantorEngine::Model;
        shadow->Copy(*model, 0x20);
        VantorEngine::ShaderDescriptor descriptor;
        shaderManager->MakeStaticDescriptor(ModelFileSets[i].shadow, ModelFileSets[i].shadowAlpha, descriptor, false);
        for (auto& surface : shadow->surfaces)
            if (surface)
                surface->SetShader(descriptor);
        *slots[i][0] = model;
        *slots[i][1] = shadow;
    }
    return models;
}

void GUIMapElement::DeleteModels(Models& models)
{
    VantorEngine::Model* owned[] = {models.start,       models.startShadow,      models.path,
                                    models.pathShadow,  models.pathCheckpoint,   models.pathCheckpointShadow,
                                    models.checkpoint,  models.checkpointShadow, models.finish,
                                    models.finishShadow};
    for (VantorEngine::Model* model : owned)
        delete model;
    // Leaves no pointers to deleted models in the caller's set.
    models = Models();
}

GUIMapElement::GUIMapElement(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, const std::string& name,
                             const Matrix4& matrix, const Models& models, GUIWindow* parent)
    : engine(engine), gui(engine->guiManager), log(engine->log), helper(helper), models(models), matrix(matrix)
{
    kind = LevelMapFile::KindOf(name);
    // Kinds other than start, checkpoint and finish use the plain path model; SetPathModel can
    // later exchange it for the one with a checkpoint.
    VantorEngine::Model* model = models.path;
    VantorEngine::Model* shadow = models.pathShadow;
    switch (kind) {
    case MapElementStart:
        model = models.start;
        shadow = models.startShadow;
        break;
    case MapElementCheckpoint:
        model = models.checkpoint;
        shadow = models.checkpointShadow;
        break;
    case MapElementFinish:
        model = models.finish;
        shadow = models.finishShadow;
        break;
    default:
        break;
    }
    modelWindow = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", parent);
    modelWindow->SetLayer(2);
    // PlaceAt writes the world matrix itself, so the window's automatic transform is turned off
    // for model and shadow alike.
    modelWindow->autoTransform = false;
    shadowWindow = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", parent);
    shadowWindow->SetLayer(1);
    shadowWindow->autoTransform = false;
    PlaceModels(model, shadow);

    // The hot spot covers the model's extent on the map.
    Vector2 position(0.0f, 0.0f), size(0.0f, 0.0f);
    // Needs the model already placed by PlaceModels. A centre of (100, 50) with half sizes (20,
    // 10) gives position (80, 40) and size (40, 20). Without a model the hot spot has no extent.
    if (modelWindow->model) {
        VantorEngine::BoundingBox box;
        modelWindow->model->ComputeBoundingBox(box, true);
        position = Vector2(box.centre.x - box.halfSize.x, box.centre.y - box.halfSize.y);
        size = Vector2(box.halfSize.x * 2.0f, box.halfSize.y * 2.0f);
    }
    hotSpot = helper->CreateButton(true, 0, position, size, MenuLayout::HotSpot.picture, MenuLayout::HotSpot.opacity,
                                   modelWindow);
    helper->doubleClickTargets.push_back(hotSpot);
}

GUIMapElement::~GUIMapElement()
{
    // The helper's list holds a plain pointer to the button, so it is taken out before the button
    // is destroyed.
    helper->RemoveDoubleClickTarget(hotSpot);
    helper->DestroyWindow(modelWindow);
    helper->DestroyWindow(shadowWindow);
    helper->DestroyButton(hotSpot);
}

// A null model or shadow leaves that window as it was. The model is remembered in current so that
// SetPathModel can tell whether an exchange is needed.
void GUIMapElement::PlaceModels(VantorEngine::Model* model, VantorEngine::Model* shadow)
{
    current = model;
    if (model) {
        modelWindow->SetModel(model);
        PlaceAt(modelWindow, matrix);
    }
    if (shadow) {
        shadowWindow->SetModel(shadow);
        // The shadow uses the element's matrix moved by 2 in x and -2 in y, so it shows beside the
        // model rather than hidden beneath it.
        PlaceAt(shadowWindow, Matrix4::Translation(Vector3(2.0f, -2.0f, 0.0f)) * matrix);
    }
    // The cached stage belonged to the previous model and must not be written to after the
    // exchange.
    RefreshStage();
}

// Checks each link from the window to the first stage and returns null if one is absent. The
// pointer leads into the model's own shader data, so it has to be fetched again after a new model
// or shader is set.
VantorEngine::ShaderStage* GUIMapElement::FirstStage(GUIWindow* window)
{
    VantorEngine::Model* model = window->model;
    if (!model || model->surfaces.empty() || !model->surfaces[0] || !model->surfaces[0]->descriptor ||
        model->surfaces[0]->descriptor->stageCount == 0)
        return nullptr;
    return &model->surfaces[0]->descriptor->stages[0];
}

void GUIMapElement::RefreshStage()
{
    textureStage = FirstStage(modelWindow);
}

void GUIMapElement::SetFrame(float frame)
{
    if (textureStage)
        textureStage->currentFrame = frame;
}

bool GUIMapElement::IsShown() const
{
    return modelWindow->IsShown();
}

// Lifts an earlier Disable and enables the button whatever the state is. A SetState made
// afterwards applies the rule for elements ahead again, so set the state after making an element
// visible.
void GUIMapElement::EnableHotSpot()
{
    SetShown(hotSpot, true);
    disabled = 0;
    GUIMenuButton::SetEnabled(hotSpot, true);
}

void GUIMapElement::UpdateHover(bool allowed)
{
    hovered = 0;
    // Selected elements and those ahead do not react to the pointer and keep the frame SetState
    // gave them; hovered is already cleared by then.
    if (state == MapElementSelected || state == MapElementAhead)
        return;
    if (hotSpot->hovered && !disabled && allowed) {
        SetFrame(float(MapElementHovered));
        hovered = 1;
    } else {
        // Written on each call, which brings the normal frame back once the pointer leaves or
        // hovering is no longer allowed.
        SetFrame(float(state));
    }
}

void GUIMapElement::SetVisible(bool visible)
{
    SetShown(modelWindow, visible);
    SetShown(shadowWindow, visible);
    if (visible)
        EnableHotSpot();
    else
        SetShown(hotSpot, false);
}

// Holds across state changes: SetState leaves the button alone until EnableHotSpot clears the
// mark.
void GUIMapElement::Disable()
{
    disabled = 1;
    GUIMenuButton::SetEnabled(hotSpot, false);
}

void GUIMapElement::SetState(int32_t newState)
{
    state = newState;
    SetFrame(float(state));
    // Relies on the numeric order of the states: those below MapElementAhead can be clicked.
    if (!disabled)
        GUIMenuButton::SetEnabled(hotSpot, state < MapElementAhead);
    // States up to MapElementSelected return to full opacity; later ones keep the opacity last
    // given to SetColor.
    if (state <= MapElementSelected)
        SetColor(1.0f);
}

// Does not look at the kind, so it is for path elements; a start or finish element would lose its
// own model. The hot spot keeps the extent computed in the constructor.
void GUIMapElement::SetPathModel(bool withCheckpoint)
{
    VantorEngine::Model* model = withCheckpoint ? models.pathCheckpoint : models.path;
    VantorEngine::Model* shadow = withCheckpoint ? models.pathCheckpointShadow : models.pathShadow;
    if (model != current)
        PlaceModels(model, shadow);
    // A newly set model does not carry this element's frame yet, so the stage is fetched and the
    // state's frame written again.
    RefreshStage();
    SetFrame(float(state));
}

// Model and shadow fade together; the hot spot is not touched.
void GUIMapElement::SetColor(float alpha)
{
    const VantorEngine::Color colour(1.0f, 1.0f, 1.0f, alpha);
    modelWindow->SetColor(colour);
    shadowWindow->SetColor(colour);
}

} // namespace Corvalid
