#pragma once
// A rocket block: when it breaks it fires eight rockets in its own plane,
// one every 45 degrees; those that reach the bat give rocket-gun charges. It
// must be destroyed to complete the level.
#include "game/playfield/Block.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BulletManager;

class RocketBlock : public Block {
public:
    RocketBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
                BulletManager* bulletManager);
    ~RocketBlock() override;

    void Hit(int32_t force, bool blast) override;

    GameTools::ScoreKeeper* scoreKeeper;
    GameTools::GameSounds* sounds;
    BulletManager* bulletManager;
};

} // namespace Corvalid
