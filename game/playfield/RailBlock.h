#pragma once
// A rail block: when it breaks it fires one rail shot straight along its own
// +y axis; a shot that reaches the bat gives a rail-gun charge. Set off by a
// neighbour's blast while still high on a falling stack, it waits until it
// has come down to a height of 15 or less.
#include "game/playfield/Block.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BulletManager;

class RailBlock : public Block {
public:
    RailBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
              BulletManager* bulletManager);
    ~RailBlock() override;

    void Hit(int32_t force, bool blast) override;
    void UpdateTransform() override;

    GameTools::ScoreKeeper* scoreKeeper;
    GameTools::GameSounds* sounds;
    BulletManager* bulletManager;
};

} // namespace Corvalid
