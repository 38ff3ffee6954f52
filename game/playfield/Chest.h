#pragma once
// The treasure chest. A closed chest opens at the first hit of a simple ball
// and breaks at the next; a forced hit (super ball, bullet, blast) breaks it
// at once. Breaking drops the jewel the level gave it (code 1 .. 9; 0 none).
// Its three treasure counts add to the level's totals when it goes, and its
// glow model, while the chest-glow switch is on, makes it shine.
#include "game/playfield/Block.h"

#include "gametools/ScoreEvent.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BonusManager;

enum ChestPropertyBits : int32_t {
    ChestOpen = 0x1,
    ChestClosed = 0x2,
};

class Chest : public Block {
public:
    // values: the opening kind (above 1: the model has an opening animation
    // and the chest may start closed), then the three treasure counts.
    Chest(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, BonusManager* bonusManager,
          GameTools::GameSounds* sounds, const VantorEngine::Model* glowTemplate, const int32_t values[4],
          bool startOpen);
    ~Chest() override;

    void Update(uint32_t a, uint32_t b, float t) override;
    void Hit(int32_t force, bool blast) override;
    void SetVisible(bool visible) override;
    void UpdateTransform() override;

    GameTools::ScoreKeeper* scoreKeeper;
    BonusManager* bonusManager;
    GameTools::GameSounds* sounds;
    // Null while the chest-glow switch is off.
    VantorEngine::Model* glowModel = nullptr;
    uint32_t openingKind = 0;
    int32_t treasureCounts[3] = {};
    int32_t jewelCode = 0;

private:
    void Score(GameTools::ScoreEvent event);
    void Play(int32_t sound);
};

} // namespace Corvalid
