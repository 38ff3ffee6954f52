#pragma once
// The commonest block. One class, four behaviours fixed by its description:
// simple (breaks at the first hit), hard (several hits, its texture showing
// the damage), unbreakable (25 hits of a simple ball, or one forced hit) and
// explosive (when it breaks, the blocks touching it break a moment later).
// Any brick may drop a bonus of one fixed type where it stood.
#include "game/playfield/Block.h"

#include "gametools/ScoreEvent.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BonusManager;

class Brick : public Block {
public:
    // Hits a simple ball needs to break an unbreakable brick.
    static constexpr int32_t UnbreakableHitPoints = 25;

    Brick(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, BonusManager* bonusManager,
          GameTools::GameSounds* sounds, int32_t hitPoints, bool invisible, bool explosive, bool bonusRequired,
          int32_t bonusType);
    ~Brick() override;

    // Force 1 (super ball, bullet, blast) breaks any brick at once; force 0
    // (a simple ball) counts a hard or unbreakable brick's hit points down.
    void Hit(int32_t force, bool blast) override;

    // Shared by the simple bricks of every level: picks their crash sound in turn.
    static uint32_t crashSoundCounter;

    GameTools::ScoreKeeper* scoreKeeper;
    BonusManager* bonusManager;
    GameTools::GameSounds* sounds;
    int32_t hitPoints;
    bool hasBonus;
    int32_t bonusType;

private:
    // The damage frame of the texture: one frame further on per hit taken,
    // never beyond the texture's last frame.
    void ShowDamage();
    void Break(int32_t force, bool blast);
    void Score(GameTools::ScoreEvent event);
    void Play(int32_t sound);
};

} // namespace Corvalid
