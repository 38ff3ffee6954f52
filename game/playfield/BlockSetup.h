#pragma once
// What every block kind is built from: the level's collaborators, the type's
// model and textures, and the instance's place and path in the level.
#include "engine/core/Vector3.h"
#include "game/playfield/PathKeyframe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace Corvalid {

class Effects;
class GameGeometry;

struct BlockSetup {
    VantorEngine::Engine* engine = nullptr;
    Effects* effects = nullptr;
    GameGeometry* geometry = nullptr;
    // Cloned or copied by the block; the caller keeps these.
    const VantorEngine::Model* model = nullptr;
    const VantorEngine::Model* innerModel = nullptr;
    std::vector<const VantorEngine::ParticleSystem*> particleSystems;
    int32_t textureFrames = 1;
    float textureSpeed = 0.0f;
    std::string texturePath;
    std::string opacityPath;
    std::string shadowTexture;
    std::string shadowOpacity;
    bool stacking = true;
    VantorEngine::Vector3 mapPosition;
    std::vector<PathKeyframe> keyframes;
    bool fragments = false;
    // The mine block's or chest's extra model (its mine, its glow), or none.
    const VantorEngine::Model* extraModel = nullptr;
};

} // namespace Corvalid
