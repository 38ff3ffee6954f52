#pragma once
// A ball keeper: a block that holds a ball of one kind, shown inside it.
// Its first hit of any kind breaks it and lets a ball of that kind into
// play from the keeper's centre, so the player gains a ball.
#include "game/playfield/Block.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class Ball;
class BallManager;

class BallKeeper : public Block {
public:
    BallKeeper(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
               BallManager* ballManager, int32_t value);
    ~BallKeeper() override;

    void Hit(int32_t force, bool blast) override;
    void SetVisible(bool visible) override;
    void UpdateTransform() override;
    // 0 simple, 1 super.
    int32_t HeldKind() const { return (properties & PropertySimple) ? 0 : 1; }

    GameTools::ScoreKeeper* scoreKeeper;
    GameTools::GameSounds* sounds;
    BallManager* ballManager;
    VantorEngine::Model* heldBallModel = nullptr;
    Ball* releasedBall = nullptr;
};

} // namespace Corvalid
