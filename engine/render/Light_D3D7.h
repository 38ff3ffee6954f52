#pragma once
// A light of the render device. Every enabled light is sent every frame,
// changed or not, so a re-created device needs no separate restoring.
#include "engine/render/Light.h"

#include <memory>

namespace platform {
class GraphicsDevice;
}

namespace VantorEngine {

class RenderSystem_D3D7;

class Light_D3D7 : public Light {
public:
    Light_D3D7(Log* log, MemoryManager* memoryManager, uint32_t hardwareIndex, RenderSystem_D3D7* renderSystem);
    // Switches the device light off.
    ~Light_D3D7() override;

    void Refresh() override;

    RenderSystem_D3D7* renderSystem;
    const std::unique_ptr<platform::GraphicsDevice>* deviceHolder;
};

} // namespace VantorEngine
