/*
 * Counts a brick's hits down and, when it breaks, gives out its score, sound and bonus. The
 * constructor turns the hit points into one of the properties simple, hard or unbreakable, with
 * explosive as an extra on top. Hit reads them to decide whether the brick survives, and Break
 * does the rewards before passing the hit on to Block::Hit.
 */
#include "game/playfield/Brick.h"

#include "game/playfield/BonusManager.h"
#include "game/scenery/Shadow.h"

#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreKeeper.h"

namespace Corvalid {

using GameTools::ScoreEvent;
using namespace VantorEngine;

namespace {

// Sounds of the game's sound table.

} // namespace

uint32_t Brick::crashSoundCounter = 0;

Brick::Brick(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, BonusManager* bonusManager,
             GameTools::GameSounds* sounds, int32_t hitPoints, bool invisible, bool explosive, bool bonusRequired,
             int32_t bonusType)
    : Block(setup), scoreKeeper(scoreKeeper), bonusManager(bonusManager), sounds(sounds), hitPoints(hitPoints),
      hasBonus(bonusRequired), bonusType(bonusType)
{
    // Zero hit points in the description stand for unbreakable, one for simple, and any other
    // number for hard.
    if (hitPoints == 1) {
        properties |= PropertySimple;
    } else if (hitPoints != 0) {
        properties |= PropertyHard;
    } else {
        properties |= PropertyUnbreakable;
        // The parameter has the same name as the field, so without this-> the field would keep its
        // 0.
        this->hitPoints = UnbreakableHitPoints;
    }
    if (invisible) {
        properties |= PropertyInvisible;
        Block::SetVisible(false);
        // What lasts of its invisibility once it has appeared: a faint shadow.
        if (shadow)
            shadow->opacityFactor = 0.5f;
    }
    if (explosive)
        properties |= PropertyExplosive;
}

Brick::~Brick() = default;

void Brick::Hit(int32_t force, bool blast)
{
    // A brick that is no longer alive gives no score, sound or bonus, however often it is hit.
    if (!alive)
        return;
    // A hard brick of 3 survives with 2 and then 1 left; the third hit reaches 0 and falls through
    // to Break. Force 1 skips the count.
    if ((properties & PropertyHard) && force != 1) {
        if (--hitPoints != 0) {
            ShowDamage();
            if (stacking)
                StartFall();
            Score(ScoreEvent::HardBrickHit);
            Play(GameTools::SoundHitHardBrick);
            return;
        }
    } else if ((properties & PropertyUnbreakable) && force != 1) {
        // The first 24 simple hits end here, with a sound but no points and no damage shown; the
        // 25th breaks the brick.
        if (--hitPoints != 0) {
            if (stacking)
                StartFall();
            Play(GameTools::SoundHitUnbreakableBrick);
            return;
        }
    }
    Break(force, blast);
}

void Brick::Break(int32_t force, bool blast)
{
    // Done before Block::Hit, while the brick still stands where the bonus should appear.
    if (hasBonus && bonusManager) {
        const Vector3 at = worldMatrix.TransformPoint(box.centre);
        bonusManager->CreateBonus(bonusType, at.x, at.y);
    }
    // Tested first because an explosive brick also has one of the other properties; it scores and
    // sounds once, as explosive.
    if (properties & PropertyExplosive) {
        Score(ScoreEvent::ExplosiveBrickDestroyed);
        Play(GameTools::SoundCrashExplosiveBrick);
    } else if (properties & PropertyHard) {
        Score(ScoreEvent::HardBrickDestroyed);
        Play(GameTools::SoundCrashHardBrick);
    } else if (properties & PropertyUnbreakable) {
        Score(ScoreEvent::UnbreakableBrickDestroyed);
        Play(GameTools::SoundCrashUnbreakableBrick);
    } else if (properties & PropertySimple) {
        Score(ScoreEvent::SimpleBrickDestroyed);
        // Steps through three sounds in turn, which must have consecutive numbers in the sound
        // table.
        Play(GameTools::SoundCrashSimpleBrick0 + static_cast<int32_t>(crashSoundCounter % 3));
        ++crashSoundCounter;
    }
    // An explosive brick always blasts, whatever broke it: chains of them go
    // off one after another.
    if (properties & PropertyExplosive)
        Block::Hit(1, true);
    else
        Block::Hit(force, blast);
}

void Brick::ShowDamage()
{
    for (uint32_t i = 0; i < model->surfaceCount; ++i) {
        ModelSurface* surface = model->surfaces[i].get();
        if (!surface || !surface->descriptor)
            continue;
        ShaderStage& stage = surface->descriptor->stages[0];
        // More hit points than frames shows the first frame until the hits
        // left fit the texture.
        const uint32_t left = static_cast<uint32_t>(hitPoints);
        // With 4 frames, 3 hits left show frame 1 and 1 left shows frame 3; 6 left would go below
        // zero and stay at frame 0.
        const uint32_t frame = stage.frameCount > left ? stage.frameCount - left : 0;
        stage.currentFrame = static_cast<float>(frame);
    }
}

void Brick::Score(ScoreEvent event)
{
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(event));
}

void Brick::Play(int32_t sound)
{
    if (sounds)
        sounds->PlaySound(sound);
}

} // namespace Corvalid
