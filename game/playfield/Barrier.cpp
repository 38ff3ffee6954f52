/*
 * Keeps one wall as three models standing on the same spot and shows the one that matches
 * stageCount. Raise and Hit step the count and swap models at once; the first model rises when the
 * count leaves 0 and breaks when it returns there. A breaking wall therefore already has count 0
 * but is still visible, and Update, meant to run each frame, hides it once the animation stops.
 * Update also fits the shadow to the first stage while that moves.
 */
#include "game/playfield/Barrier.h"

#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include <string>

namespace Corvalid {

using namespace VantorEngine;

namespace {

constexpr float FramesPerSecond = 8.0f;
// The bat's base line: the barrier stands on it.
constexpr float BaseLine = -80.0f;
constexpr int32_t ShadowLayer = 4;
// The shadow goes this far into the break.
constexpr float ShadowBreakShare = 0.4f;

void Show(Model* model, bool shown)
{
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

bool Shown(const Model* model)
{
    return (model->flags & ModelFlags::Visible) != 0;
}

// Only morph and skinned models run their animation: a model without one
// (the unit box of a missing file) has nothing left to play.
bool Playing(const Model* model)
{
    return model->animation && model->animation->playing &&
           (model->flags & (ModelFlags::Morph | ModelFlags::Skinned)) != 0;
}

// Starts a range from its beginning and lets it run once. A model without an animation is left
// alone; Playing is then false for it, so Update hides the broken barrier straight away.
void Play(Model* model, uint32_t range)
{
    if (!model->animation)
        return;
    model->animation->range = range;
    model->animation->time = 0.0f;
    model->animation->loop = 0;
    model->animation->playing = 1;
}

} // namespace

Barrier::Barrier(Engine* engine, GameTools::GameSounds* sounds, Effects* effects)
    : engine(engine), modelManager(engine->modelManager), effects(effects), sounds(sounds)
{
    for (uint32_t k = 0; k < StageCount; ++k) {
        stageModels[k] = modelManager->LoadModel("barrier\\barrier_" + std::to_string(k) + ".mlf", nullptr, 0);
        if (effects)
            effects->ApplyCaustic(stageModels[k], 1.0f);
    }
    // The bottom of the first stage stands on the bat's base line.
    const BoundingBox& first = stageModels[0]->octree->nodes[0].box;
    // Cancels the box's own bottom and puts it on BaseLine: with centre.y 3 and halfSize.y 5 the
    // bottom is at -2, the move is 5 - 3 - 80 = -78, and the bottom ends at -80. It is worked out
    // before the loop moves the first stage.
    const Matrix4 place = Matrix4::Translation(Vector3(0.0f, first.halfSize.y - first.centre.y + BaseLine, 0.0f));
    for (Model* model : stageModels) {
        model->Transform(place);
        model->base = model->world;
        model->flags |= ModelFlags::TwoPasses;
        Show(model, false);
        if (model->animation)
            model->animation->speed = FramesPerSecond;
    }
    // The upper stages loop from the start, while stage 0 plays only what Raise and Hit ask for.
    for (uint32_t k = 1; k < StageCount; ++k)
        if (stageModels[k]->animation) {
            stageModels[k]->animation->loop = 1;
            stageModels[k]->animation->playing = 1;
        }
    if (AnimationController* animation = stageModels[0]->animation.get()) {
        animation->AddRange(RisingRange, 0, 10);
        animation->AddRange(BreakingRange, 10, 12);
    }
    if (effects && effects->Shadows()) {
        shadow = effects->CreateShadow("Barrier\\shadow.jpg", "Barrier\\shadow_alpha.jpg",
                                       stageModels[0]->octree->nodes[0].box, ShadowLayer);
        if (shadow)
            Show(shadow->GetModel(), false);
    }
}

// The models and the shadow go back through their makers, so the model manager and the effects
// must outlive the barrier.
Barrier::~Barrier()
{
    for (Model* model : stageModels)
        modelManager->DeleteModel(model);
    if (effects)
        effects->DestroyShadow(shadow);
}

void Barrier::Raise()
{
    if (stageCount < StageCount) {
        switch (stageCount) {
        case 0:
            // A barrier that is still breaking also has count 0 and comes through here: the break
            // is cut short and the rise starts over.
            Play(stageModels[0], RisingRange);
            Show(stageModels[0], true);
            if (sounds)
                sounds->PlaySound(GameTools::SoundBarrierCreation);
            break;
        case 1:
            // The risen pose is kept for a later break.
            if (AnimationController* animation = stageModels[0]->animation.get()) {
                // The rising range ends at frame 10, so the time becomes 9.9999, just inside its
                // end.
                const auto range = animation->ranges.find(RisingRange);
                if (range != animation->ranges.end())
                    animation->time = static_cast<float>(range->second.last) - 0.0001f;
            }
            Show(stageModels[0], false);
            Show(stageModels[1], true);
            break;
        default:
            Show(stageModels[1], false);
            Show(stageModels[2], true);
            break;
        }
        ++stageCount;
    }
    // Update may have hidden the shadow during a break, so it is switched on again whatever the
    // stage.
    if (shadow)
        Show(shadow->GetModel(), true);
}

void Barrier::Hit()
{
    switch (stageCount) {
    case 0:
        return;
    case 1:
        // The model stays visible while the count drops to 0 below; that pair is how Update
        // recognises a break.
        Play(stageModels[0], BreakingRange);
        if (sounds)
            sounds->PlaySound(GameTools::SoundBarrierDestruction);
        break;
    case 2:
        Show(stageModels[0], true);
        Show(stageModels[1], false);
        break;
    default:
        Show(stageModels[1], true);
        Show(stageModels[2], false);
        break;
    }
    // The count is at least 1 here, because case 0 has returned, so the unsigned value cannot
    // wrap.
    --stageCount;
}

void Barrier::Update()
{
    Model* first = stageModels[0];
    if (stageCount == 0 && Shown(first)) {
        if (Playing(first)) {
            const auto range = first->animation->ranges.find(BreakingRange);
            const float length =
                range != first->animation->ranges.end() ? float(range->second.last - range->second.first) : 0.0f;
            // The breaking range is 2 frames long, so the shadow goes once the time passes 0.4 x 2
            // = 0.8 frames.
            if (shadow && first->animation->time > ShadowBreakShare * length)
                Show(shadow->GetModel(), false);
        } else {
            Show(first, false);
            if (shadow)
                Show(shadow->GetModel(), false);
        }
    }
    // Done after the hiding above, so a shadow hidden in this frame is not placed again. While a
    // later stage is shown the shadow stays where it was last placed.
    if (shadow && Shown(shadow->GetModel()) && Shown(first) && Playing(first)) {
        // The pose of this frame without advancing it: the rise and the break
        // carry the shadow with them.
        first->animation->playing = 0;
        first->Update(false);
        first->animation->playing = 1;
        BoundingBox box;
        first->ComputeBoundingBox(box, true);
        shadow->Place(box);
    }
}

} // namespace Corvalid
