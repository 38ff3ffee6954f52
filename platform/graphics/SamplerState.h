#pragma once
// The sampling parameters last sent to OpenGL for a texture or a sampler
// object (0: not sent yet), so that only changes are sent.

namespace platform {

struct SamplerState {
    int minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    float anisotropy = 0.0f;
};

} // namespace platform
