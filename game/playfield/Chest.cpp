/*
 * Runs the chest as two states held in properties, closed and open, with a cloned glow model that
 * follows the chest's transform. The constructor picks the state and sets up the animation ranges;
 * Hit either turns a closed chest to open or drops the jewel and hands over to Block::Hit; Update
 * waits for the opening animation to stop, then moves model and glow to the open range. The state
 * changes at the hit itself, so a second hit during the opening already breaks the chest.
 */
#include "game/playfield/Chest.h"

#include "game/playfield/Bonus.h"
#include "game/playfield/BonusManager.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreKeeper.h"

namespace Corvalid {

using GameTools::ScoreEvent;
using namespace VantorEngine;

namespace {

// Animation ranges: the opening, then the open pose (the glow's loop).
constexpr uint32_t OpeningRange = 0;
constexpr uint32_t OpenRange = 1;
// The glow is drawn after the solid models, in front of the chest.
constexpr float GlowSortKey = -0.8f;

void Restart(AnimationController* animation, uint32_t range, bool loop)
{
    if (!animation)
        return;
    animation->time = 0.0f;
    animation->range = range;
    animation->loop = loop ? 1 : 0;
    animation->playing = 1;
}

} // namespace

Chest::Chest(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, BonusManager* bonusManager,
             GameTools::GameSounds* sounds, const Model* glowTemplate, const int32_t values[4], bool startOpen)
    : Block(setup), scoreKeeper(scoreKeeper), bonusManager(bonusManager), sounds(sounds),
      openingKind(static_cast<uint32_t>(values[0]))
{
    // values[0] is the opening kind, so {2, 5, 3, 1} gives kind 2 and the counts 5, 3, 1.
    for (int i = 0; i < 3; ++i)
        treasureCounts[i] = values[i + 1];
    if (glowTemplate && effects && effects->ChestGlow()) {
        glowModel = engine->modelManager->CloneModel(glowTemplate, 0);
        glowModel->flags &= ~(ModelFlags::DrawClassA | ModelFlags::Lighting);
        glowModel->flags |= ModelFlags::DrawClassB | ModelFlags::KeepSortKey | ModelFlags::TwoPasses;
        glowModel->sortKey = GlowSortKey;
        // Keeps the clone's own placement before UpdateTransform overwrites world; multiplying
        // from world instead would pile up the chest's transform at every call.
        glowModel->base = glowModel->world;
    }
    if (openingKind == 1) {
        // A chest without an opening: only its glow animates, looping at once.
        if (glowModel && glowModel->animation) {
            glowModel->animation->AddRange(OpeningRange, 0, 10);
            Restart(glowModel->animation.get(), OpeningRange, true);
        }
    } else {
        // Both models get the same ranges and stand stopped at time 0, so that Hit can start them
        // together.
        for (Model* animated : {model, glowModel}) {
            if (!animated || !animated->animation)
                continue;
            animated->animation->AddRange(OpeningRange, 0, 10);
            animated->animation->AddRange(OpenRange, 10, 20);
            animated->animation->time = 0.0f;
            animated->animation->range = OpeningRange;
            animated->animation->loop = 0;
            animated->animation->playing = 0;
        }
    }
    // Only a kind above 1 can start closed; kinds 0 and 1 are open whatever startOpen says.
    properties = (openingKind > 1 && !startOpen) ? ChestClosed : ChestOpen;
    jewelCode = 0;
    // Places the glow too: a call made while Block was being constructed could not reach this
    // override.
    UpdateTransform();
}

Chest::~Chest()
{
    engine->modelManager->DeleteModel(glowModel);
}

void Chest::Hit(int32_t force, bool blast)
{
    if (!alive)
        return;
    // Force 1 skips the opening and breaks even a closed chest.
    if (openingKind > 1 && force != 1 && properties == ChestClosed) {
        properties = ChestOpen;
        Restart(model->animation.get(), OpeningRange, false);
        if (glowModel)
            Restart(glowModel->animation.get(), OpeningRange, false);
        Score(ScoreEvent::ChestOpened);
        Play(GameTools::SoundHitChest);
        return;
    }
    // The jewel appears at the centre of the chest's box, carried into the world by its matrix.
    if (jewelCode != 0 && bonusManager) {
        const Vector3 at = worldMatrix.TransformPoint(box.centre);
        bonusManager->CreateBonus(Bonus::JewelCodeToType(jewelCode), at.x, at.y);
    }
    Score(ScoreEvent::OpenChestBroken);
    Play(GameTools::SoundCrashChest);
    Block::Hit(force, blast);
}

void Chest::Update(uint32_t a, uint32_t b, float t)
{
    Block::Update(a, b, t);
    AnimationController* animation = model->animation.get();
    // A closed chest stops here, so its glow doesn't loop before the opening.
    if (properties != ChestOpen || (animation && animation->playing))
        return;
    // The opening has ended (or never ran): hold the open pose, and let the
    // glow loop for good.
    if (openingKind > 1 && animation && animation->range != OpenRange) {
        // playing stays 0, which holds the pose; the range test lets this happen once.
        animation->time = 0.0f;
        animation->range = OpenRange;
    }
    // A kind 1 glow already loops from the constructor; the others start here, at the first update
    // that finds the chest open and its animation stopped.
    if (glowModel && glowModel->animation && !glowModel->animation->playing)
        Restart(glowModel->animation.get(), openingKind != 1 ? OpenRange : OpeningRange, true);
}

void Chest::SetVisible(bool visible)
{
    Block::SetVisible(visible);
    if (!glowModel)
        return;
    if (visible)
        glowModel->flags |= ModelFlags::Visible;
    else
        glowModel->flags &= ~ModelFlags::Visible;
}

void Chest::UpdateTransform()
{
    Block::UpdateTransform();
    if (!glowModel)
        return;
    glowModel->world = worldMatrix * glowModel->base;
    // The octree node has to be given the new matrix whenever world changes.
    glowModel->octree->SetTransform(glowModel->world);
}

void Chest::Score(ScoreEvent event)
{
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(event));
}

void Chest::Play(int32_t sound)
{
    if (sounds)
        sounds->PlaySound(sound);
}

} // namespace Corvalid
