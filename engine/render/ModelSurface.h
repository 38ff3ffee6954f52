#pragma once
// One part of a model: an index buffer over the model's vertex buffer, drawn
// with one registered shader descriptor. The surface owns its registration
// (and the one SaveShaders holds, when present) and releases them when it
// goes.
#include <cstdint>

namespace VantorEngine {

class IndexBuffer;
class Log;
class MemoryManager;
class RenderSystem;
class ShaderDescriptor;
class ShaderManager;
class VertexBuffer;

class ModelSurface {
public:
    // A new index buffer of indexCount indices; the surface takes over the
    // given registration.
    ModelSurface(Log* log, RenderSystem* renderSystem, MemoryManager* memoryManager, ShaderManager* shaderManager,
                 bool strip, uint32_t indexCount, VertexBuffer* vertexBuffer, uint32_t descriptorIndex);
    // A copy over another vertex buffer, with registrations of its own.
    ModelSurface(const ModelSurface& source, VertexBuffer* vertexBuffer);
    ~ModelSurface();
    // It owns its index buffer: a plain copy would delete it twice.
    ModelSurface(const ModelSurface&) = delete;
    ModelSurface& operator=(const ModelSurface&) = delete;

    // Registers the new descriptor before releasing the old one, so that a
    // shader both use is never unloaded in between.
    void SetShader(const ShaderDescriptor& newDescriptor);
    // From the index buffer's current count: strip count - 2 (none below three
    // indices), list count / 3.
    void UpdateTriangleCount();

    Log* log;
    MemoryManager* memoryManager;
    RenderSystem* renderSystem;
    ShaderManager* shaderManager;
    uint8_t strip;
    IndexBuffer* indexBuffer;
    VertexBuffer* vertexBuffer;
    uint32_t triangleCount = 0;
    uint32_t descriptorIndex;
    ShaderDescriptor* descriptor;
    // A second registration kept by Model::SaveShaders; -1 when none.
    int32_t heldDescriptorIndex = -1;
};

} // namespace VantorEngine
