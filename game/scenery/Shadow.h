#pragma once
// A blob shadow: a flat textured quad lying on the floor of the game field
// (the plane z = 0) under a moving playfield object, shifted away from the
// level's first light and fading as its owner rises. Made and deleted only
// by Effects, which updates every shadow in use once per frame; the owner
// calls Place whenever it moves.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class Model;
class ModelManager;
class ShaderManager;
} // namespace VantorEngine

namespace Corvalid {

class Lighting;

class Shadow {
public:
    Shadow(const std::string& textureName, const std::string& opacityName, VantorEngine::Engine* engine,
           Lighting* lighting, const VantorEngine::Model* shadowModel, const VantorEngine::BoundingBox& box,
           int32_t layer, uint32_t slot);
    virtual ~Shadow();
    Shadow(const Shadow&) = delete;
    Shadow& operator=(const Shadow&) = delete;

    // The owner's box in world space: the quad covers its footprint.
    void Place(const VantorEngine::BoundingBox& box);
    void Update();

    // The height over the floor at which a shadow of this layer lies.
    static float FloorHeight(int32_t layer) { return static_cast<float>(layer) * 0.01f + 0.1f; }
    static float SortKeyOf(int32_t layer, uint32_t slot);

    VantorEngine::Model* GetModel() const { return model; }
    // The alpha set at the last update.
    float GetAlpha() const { return alpha; }

    VantorEngine::Matrix4 transform;
    float opacityFactor = 1.0f;

private:
    VantorEngine::ModelManager* modelManager;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::Model* model = nullptr;
    Lighting* lighting;
    int32_t layer;
    VantorEngine::BoundingBox box;
    float alpha = 1.0f;
};

} // namespace Corvalid
