#pragma once
// One texture stage of a shader description: which texture (and opacity
// picture) it draws with, how it is filtered, addressed and transformed, and
// how it animates.
#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

struct ShaderStage {
    // Stage flags.
    static constexpr uint32_t MipMaps = 1;     // textures with mip maps, linear mip filter
    static constexpr uint32_t RandomStart = 2; // the animation starts at a random frame
    static constexpr uint32_t NoTextures = 4;  // no textures are loaded for the stage

    // Stage types.
    static constexpr uint32_t TypeStatic = 0;
    static constexpr uint32_t TypeSpriteSheet = 1;      // one texture of columns x rows cells
    static constexpr uint32_t TypeNumberedTextures = 2; // one texture file per frame
    static constexpr uint32_t TypeNumberedOpacity = 3;  // one opacity picture per frame
    static constexpr uint32_t TypeNumberedBoth = 4;

    // Animated stages advance their current frame with time.
    bool Animated() const { return type >= TypeSpriteSheet && type <= TypeNumberedBoth; }
    // Stages that pick one loaded texture per frame.
    bool Numbered() const { return type >= TypeNumberedTextures && type <= TypeNumberedBoth; }

    uint32_t flags = 0;
    uint32_t type = TypeStatic;
    uint32_t columns = 1;
    uint32_t rows = 1;
    uint32_t frameCount = 0;
    // Animation position in frames, always within [0, frameCount) for
    // animated stages.
    float currentFrame = 0.0f;
    float speed = 0.0f;      // frames per second
    std::string textureName; // lower case
    std::string opacityName; // lower case; empty: no opacity picture merged
    // RenderSystem::AddressClamp, or any other value for wrap.
    uint32_t addressU = RenderSystem::AddressWrap;
    uint32_t addressV = RenderSystem::AddressWrap;
    float scaleU = 1.0f;
    float scaleV = 1.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
};

} // namespace VantorEngine
