/*
 * Turns the first hit on a living block into a ring of rockets, a sound and a score, skipping each
 * one whose manager pointer is null.
 */
#include "game/playfield/RocketBlock.h"

#include "game/playfield/BulletManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

namespace Corvalid {

using namespace VantorEngine;

RocketBlock::RocketBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
                         BulletManager* bulletManager)
    : Block(setup), scoreKeeper(scoreKeeper), sounds(sounds), bulletManager(bulletManager)
{}

RocketBlock::~RocketBlock() = default;

void RocketBlock::Hit(int32_t force, bool)
{
    // Without this test a second hit would fire and score again.
    if (!alive)
        return;
    // The rockets are the block's blast: it never sets off its neighbours.
    Block::Hit(force, false);
    if (bulletManager) {
        for (int i = 0; i < BulletManager::RocketsPerRocketBlock; ++i) {
            // The step is a quarter of pi in radians, so rocket 0 keeps the block's own heading
            // and rocket 2 is turned by 1.570796, or 90 degrees.
            const Matrix4 launch = worldMatrix * Matrix4::RotationZ(static_cast<float>(i) * 0.785398f);
            bulletManager->FireRocketBlockBullet(launch, launch);
        }
    }
    if (sounds)
        sounds->PlaySound(GameTools::SoundCrashRocketBlock);
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(GameTools::ScoreEvent::RocketBlockDestroyed));
}

} // namespace Corvalid
