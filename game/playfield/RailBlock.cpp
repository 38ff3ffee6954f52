/*
 * Breaks a living block once: the base hit comes first, then the rail shot, the sound and the
 * score, each skipped when its pointer is null.
 */
#include "game/playfield/RailBlock.h"

#include "game/playfield/BulletManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

namespace Corvalid {

RailBlock::RailBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
                     BulletManager* bulletManager)
    : Block(setup), scoreKeeper(scoreKeeper), sounds(sounds), bulletManager(bulletManager)
{}

RailBlock::~RailBlock() = default;

void RailBlock::Hit(int32_t force, bool)
{
    if (!alive)
        return;
    // A shot from high up a stack would fly over the blocks it should break.
    if (fallOffset > 15.0f && selfDestructArmed) {
        // Returning here leaves the block alive and unscored with a fresh 0.05 delay, so a later
        // hit has to finish the job.
        selfDestructDelay = 0.05f;
        return;
    }
    // Always passes false for the blast flag, whatever the caller gave.
    Block::Hit(force, false);
    if (bulletManager)
        bulletManager->FireRailBlockBullet(worldMatrix, worldMatrix);
    if (sounds)
        sounds->PlaySound(GameTools::SoundCrashRailBlock);
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(GameTools::ScoreEvent::RailBlockDestroyed));
}

void RailBlock::UpdateTransform()
{
    Block::UpdateTransform();
}

} // namespace Corvalid
