/*
 * Runs a gun part as a small state machine over two models that are started on the same range
 * together, while visibility decides which one is seen. Show, StartShot and StartReload begin a
 * range and record it in rangePlaying. Update watches the visible empty model for the end of that
 * range and goes from shot to after-shot to reload, or from vanish to hidden. It then places the
 * shadow and moves everything to the bat.
 */
#include "game/playfield/GunPart.h"

#include "game/playfield/Bat.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"

namespace Corvalid {

using namespace VantorEngine;

GunPart::GunPart(Engine* engine, const std::vector<Range>& ranges, Effects* effects, Bat* bat,
                 const std::string& emptyFile, const std::string& loadedFile, const std::string& shadowTexture,
                 const std::string& shadowOpacity)
    : engine(engine), effects(effects), bat(bat)
{
    // The file is loaded twice even when both names are equal, so each model has its own flags and
    // animation, and the destructor deletes both.
    loadedModel = engine->modelManager->LoadModel(loadedFile, nullptr, 0);
    emptyModel = engine->modelManager->LoadModel(emptyFile, nullptr, 0);
    models = {loadedModel, emptyModel};
    sameModel = emptyFile == loadedFile;
    for (Model* model : models) {
        model->flags &= ~ModelFlags::Visible;
        // Keeps the placement the model was loaded with. FollowBat overwrites world, so without
        // base the bat's movement would pile up from frame to frame.
        model->base = model->world;
        if (model->animation) {
            // The position in the list becomes the range id, so ranges must be in the order of
            // GunAnimationRange.
            for (uint32_t id = 0; id < ranges.size(); ++id)
                model->animation->AddRange(id, ranges[id].first, ranges[id].last);
            model->animation->loop = 0;
        }
        if (effects)
            effects->ApplyCaustic(model, 1.0f);
    }

    // The shadow covers the part as it appears; the part's own box is the
    // part as it shoots.
    BoundingBox shadowBox;
    loadedModel->flags |= ModelFlags::Visible;
    for (uint32_t range : {uint32_t(GunRangeAppear), uint32_t(GunRangeShot)}) {
        // Puts the model at the start of the range, not playing, before it is measured. For a
        // rocket part that is frame 0 for shadowBox and then frame 12 for box.
        if (loadedModel->animation) {
            loadedModel->animation->range = range;
            loadedModel->animation->time = 0.0f;
            loadedModel->animation->playing = 0;
        }
        loadedModel->Update(false);
        loadedModel->ComputeBoundingBox(range == GunRangeAppear ? shadowBox : box, false);
    }
    loadedModel->flags &= ~ModelFlags::Visible;
    if (effects && effects->Shadows()) {
        shadow = effects->CreateShadow(shadowTexture, shadowOpacity, shadowBox, 3);
        if (shadow)
            shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
    // Needs base of both models and the shadow, so it comes last.
    FollowBat();
}

GunPart::~GunPart()
{
    engine->modelManager->DeleteModel(loadedModel);
    engine->modelManager->DeleteModel(emptyModel);
    if (effects)
        effects->DestroyShadow(shadow);
}

bool GunPart::IsShown(const Model* model)
{
    return (model->flags & ModelFlags::Visible) != 0;
}

void GunPart::SetShown(Model* model, bool shown)
{
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

bool GunPart::Stopped(const Model* model, uint32_t range)
{
    // A model without frames to play has nothing to wait for.
    if (!model->animation || !(model->flags & (ModelFlags::Morph | ModelFlags::Skinned)))
        return true;
    // The range is compared too, so a model that has stopped on some other range does not count as
    // finished.
    return model->animation->range == range && !model->animation->playing;
}

void GunPart::StartRange(uint32_t range)
{
    // Both models start in step, so visibility can be swapped without a jump in the motion. A
    // model without animation is skipped, but rangePlaying is still set and Update can go on.
    for (Model* model : models) {
        if (!model->animation)
            continue;
        model->animation->time = 0.0f;
        model->animation->range = range;
        model->animation->playing = 1;
        model->animation->loop = 0;
    }
    rangePlaying = range;
}

void GunPart::Show(bool on)
{
    // Switching off does not hide the part at once: the empty model is shown to play the vanish
    // range, and Update hides it at the end. The shadow goes immediately.
    StartRange(on ? GunRangeAppear : GunRangeVanish);
    SetShown(loadedModel, on);
    SetShown(emptyModel, !on);
    if (shadow)
        SetShown(shadow->GetModel(), on);
}

void GunPart::StartShot(bool last)
{
    StartRange(GunRangeShot);
    SetShown(loadedModel, false);
    SetShown(emptyModel, true);
    // Kept until the shot range ends, when Update passes its opposite to StartReload.
    lastShot = last;
}

void GunPart::StartReload(bool reloadAfter)
{
    // Starts the after-shot range; the reload range follows from Update. The flag decides which
    // model is shown then.
    StartRange(GunRangeAfterShot);
    SetShown(loadedModel, false);
    SetShown(emptyModel, true);
    reload = reloadAfter;
}

bool GunPart::IsVisible() const
{
    return IsShown(loadedModel) || IsShown(emptyModel);
}

void GunPart::FollowBat()
{
    for (Model* model : models) {
        // Computed from base each time and not from the previous world. The octree gets the same
        // matrix so that its boxes stay with the model.
        model->world = bat->bodyWorld * model->base;
        model->octree->SetTransform(model->world);
    }
    if (shadow)
        shadow->transform = bat->gunMount;
}

void GunPart::Update(bool rainbow)
{
    if (rainbow && IsVisible() && effects && effects->GetRainbowDescriptor()) {
        const ShaderDescriptor& rainbowDescriptor = *effects->GetRainbowDescriptor();
        // The first surface of the loaded model stands for both models, since they are switched
        // together. Without this test SaveShaders would run again on the next frame, with the
        // rainbow shader already set.
        const bool carries = !loadedModel->surfaces.empty() && loadedModel->surfaces[0] &&
                             loadedModel->surfaces[0]->descriptor &&
                             *loadedModel->surfaces[0]->descriptor == rainbowDescriptor;
        if (!carries) {
            for (Model* model : models) {
                model->SaveShaders();
                model->SetShader(rainbowDescriptor);
            }
        }
        for (Model* model : models)
            effects->AnimateRainbow(model);
    } else if (!rainbow) {
        for (Model* model : models)
            model->RestoreShaders();
    }

    // The branches exclude each other, so a part makes at most one change of range per frame.
    if (IsShown(emptyModel) && rangePlaying == GunRangeShot && Stopped(emptyModel, GunRangeShot)) {
        StartReload(!lastShot);
    } else if (IsShown(emptyModel) && rangePlaying == GunRangeAfterShot && Stopped(emptyModel, GunRangeAfterShot)) {
        StartRange(GunRangeReload);
        // With reload the loaded model returns. Without it a rocket part stays on view as its
        // empty model, but a part with one file for both would look loaded, so it is hidden
        // together with its shadow.
        if (!sameModel || reload) {
            SetShown(loadedModel, reload);
            SetShown(emptyModel, !reload);
        } else {
            SetShown(loadedModel, false);
            SetShown(emptyModel, false);
            if (shadow)
                SetShown(shadow->GetModel(), false);
        }
    } else if (IsShown(emptyModel) && rangePlaying == GunRangeVanish && Stopped(emptyModel, GunRangeVanish)) {
        SetShown(loadedModel, false);
        SetShown(emptyModel, false);
    }

    if (shadow && IsShown(shadow->GetModel())) {
        // While the part appears its size changes, so the box is measured anew each frame;
        // otherwise the box taken at construction serves.
        if (IsShown(loadedModel) && rangePlaying == GunRangeAppear && loadedModel->animation &&
            loadedModel->animation->playing) {
            BoundingBox current;
            loadedModel->ComputeBoundingBox(current, false);
            shadow->Place(current);
        } else {
            shadow->Place(box);
        }
    }
    FollowBat();
}

} // namespace Corvalid
