/*
 * Adds to the plain index buffer a pointer to its render system, which it does not delete;
 * storage, locking and range tracking are inherited unchanged.
 */
#pragma once
// An index buffer of the render device.
#include "engine/render/IndexBuffer.h"

namespace VantorEngine {

class RenderSystem_D3D7;

class IndexBuffer_D3D7 : public IndexBuffer {
public:
    IndexBuffer_D3D7(uint32_t indexCount, Log* log, MemoryManager* memoryManager, bool dynamic,
                     RenderSystem_D3D7* renderSystem)
        : IndexBuffer(indexCount, log, memoryManager, dynamic), renderSystem(renderSystem)
    {}

    RenderSystem_D3D7* renderSystem;
};

} // namespace VantorEngine
