/*
 * Ties an index buffer to a shader registration and keeps the two in step over the surface's life.
 * Each registration held, whether taken over, made by copying or set by SetShader, is matched by
 * one Release.
 */
#include "engine/render/ModelSurface.h"

#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"

namespace VantorEngine {

ModelSurface::ModelSurface(Log* log, RenderSystem* renderSystem, MemoryManager* memoryManager,
                           ShaderManager* shaderManager, bool strip, uint32_t indexCount, VertexBuffer* vertexBuffer,
                           uint32_t descriptorIndex)
    : log(log), memoryManager(memoryManager), renderSystem(renderSystem), shaderManager(shaderManager),
      strip(strip ? 1 : 0), indexBuffer(renderSystem->CreateIndexBuffer(indexCount, false)), vertexBuffer(vertexBuffer),
      descriptorIndex(descriptorIndex), descriptor(shaderManager->GetDescriptor(descriptorIndex))
{
    UpdateTriangleCount();
}

// Members initialise in declaration order, so shaderManager must stay declared before
// descriptorIndex, and that before descriptor, as each is used to obtain the next.
ModelSurface::ModelSurface(const ModelSurface& source, VertexBuffer* vertexBuffer)
    : log(source.log), memoryManager(source.memoryManager), renderSystem(source.renderSystem),
      shaderManager(source.shaderManager), strip(source.strip),
      indexBuffer(source.renderSystem->CloneIndexBuffer(source.indexBuffer)), vertexBuffer(vertexBuffer),
      triangleCount(source.triangleCount), descriptorIndex(shaderManager->Register(*source.descriptor)),
      descriptor(shaderManager->GetDescriptor(descriptorIndex))
{
    // The held descriptor is registered again, so that source and copy can each release their own.
    if (source.heldDescriptorIndex >= 0)
        heldDescriptorIndex = static_cast<int32_t>(
            shaderManager->Register(*shaderManager->GetDescriptor(static_cast<uint32_t>(source.heldDescriptorIndex))));
}

ModelSurface::~ModelSurface()
{
    delete indexBuffer;
    if (heldDescriptorIndex >= 0)
        shaderManager->Release(static_cast<uint32_t>(heldDescriptorIndex));
    shaderManager->Release(descriptorIndex);
}

void ModelSurface::SetShader(const ShaderDescriptor& newDescriptor)
{
    const uint32_t old = descriptorIndex;
    descriptorIndex = shaderManager->Register(newDescriptor);
    descriptor = shaderManager->GetDescriptor(descriptorIndex);
    shaderManager->Release(old);
}

void ModelSurface::UpdateTriangleCount()
{
    const uint32_t count = indexBuffer->indexCount;
    // Seven indices make 5 triangles as a strip and 2 as a list. The test for three keeps count -
    // 2 from wrapping below zero.
    triangleCount = strip ? (count >= 3 ? count - 2 : 0) : count / 3;
}

} // namespace VantorEngine
