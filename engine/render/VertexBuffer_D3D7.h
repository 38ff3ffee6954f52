#pragma once
// A vertex buffer of the render device: colours are packed the device's way,
// alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
#include "engine/render/VertexBuffer.h"

namespace VantorEngine {

class RenderSystem_D3D7;

class VertexBuffer_D3D7 : public VertexBuffer {
public:
    VertexBuffer_D3D7(int32_t vertexCount, int32_t format, Log* log, MemoryManager* memoryManager, bool dynamic,
                      RenderSystem_D3D7* renderSystem);

    Color UnpackColor(uint32_t packed) const override;
    uint32_t PackColor(const Color& color) const override;

    RenderSystem_D3D7* renderSystem;
};

} // namespace VantorEngine
