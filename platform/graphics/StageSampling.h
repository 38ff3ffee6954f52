#pragma once
// How a texture stage sampled its texture in a draw, as OpenGL was told:
// the filters, whether mip maps were read, and the anisotropy in force.
// What tests compare between two ways of reaching the same screen.
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <tuple>

namespace platform {

struct StageSampling {
    uint32_t stage = 0;
    TextureFilter magnify = TextureFilter::Linear;
    TextureFilter minify = TextureFilter::Linear;
    // None when the texture has no mip maps or the stage reads none.
    TextureFilter mip = TextureFilter::None;
    // 1 when the stage does not filter anisotropically.
    uint32_t anisotropy = 1;

    bool operator<(const StageSampling& other) const { return Key() < other.Key(); }
    bool operator==(const StageSampling& other) const { return Key() == other.Key(); }

private:
    std::tuple<uint32_t, TextureFilter, TextureFilter, TextureFilter, uint32_t> Key() const
    {
        return {stage, magnify, minify, mip, anisotropy};
    }
};

} // namespace platform
