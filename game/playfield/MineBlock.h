#pragma once
// A mine block: shows a slowly spinning mine inside itself, each block in
// its own random attitude, and lets it go when it breaks; the mine manager's
// mine for this block then takes its place and falls towards the bat.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "game/playfield/Block.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class MineManager;

class MineBlock : public Block {
public:
    // The mine model template is cloned.
    MineBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
              MineManager* mineManager, const VantorEngine::Model* mineTemplate);
    ~MineBlock() override;

    void Update(uint32_t a, uint32_t b, float t) override;
    void Hit(int32_t force, bool blast) override;
    void SetVisible(bool visible) override;
    void UpdateTransform() override;

    GameTools::ScoreKeeper* scoreKeeper;
    GameTools::GameSounds* sounds;
    MineManager* mineManager;
    VantorEngine::Model* mineModel = nullptr;
    VantorEngine::Matrix4 mineOrientation;
    VantorEngine::Vector3 mineCentre;
};

} // namespace Corvalid
