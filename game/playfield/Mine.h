#pragma once
// A mine let go by a mine block: it keeps spinning, sinks onto the field and
// drifts down it towards the bat, ever faster up to 24 units a second. The
// bat, a standing barrier, a ball or a bullet blows it up into 19 fragments;
// one that nothing stops leaves the field past the bat. Each mine is made
// while the level loads and launched at most once.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class Effects;
class Explosion;
class Shadow;

class Mine {
public:
    // The template (the launching block's mine model, turning about its own
    // centre) and the fragment models are cloned.
    Mine(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
         GameTools::ScoreKeeper* scoreKeeper, const VantorEngine::Model* templateModel,
         const std::vector<VantorEngine::Model*>& fragmentModels);
    virtual ~Mine();
    Mine(const Mine&) = delete;
    Mine& operator=(const Mine&) = delete;

    void Launch(const VantorEngine::Matrix4& block, const VantorEngine::Vector3& mineCentre,
                const VantorEngine::Matrix4& mineOrientation);
    void Update(float timeFactor);
    void UpdateTransform();
    // Only for a mine whose model is shown.
    void Explode();
    // The fragments, trail and burst have all finished.
    bool IsFinished();
    // The box fitted to the model's vertices as they are now, in world space.
    VantorEngine::BoundingBox GetBoundingBox();
    void SetPaused(bool paused);

    VantorEngine::Model* model = nullptr;
    Shadow* shadow = nullptr;
    Explosion* explosion = nullptr;
    VantorEngine::ParticleSystem* trail = nullptr;
    VantorEngine::ParticleSystem* burst = nullptr;
    VantorEngine::Vector3 fallOffset;
    VantorEngine::Matrix4 blockMatrix;
    VantorEngine::Matrix4 orientation;
    VantorEngine::Vector3 centre;
    VantorEngine::BoundingBox box;
    float timeSinceLaunch = 0.0f;
    float verticalSpeed = 0.0f;
    bool active = false;

private:
    VantorEngine::Engine* engine;
    Effects* effects;
    GameTools::GameSounds* sounds;
    GameTools::ScoreKeeper* scoreKeeper;
};

} // namespace Corvalid
