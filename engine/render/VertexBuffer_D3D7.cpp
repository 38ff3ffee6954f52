/*
 * Replaces the base class's channel order, with red and blue trading places. The two overrides
 * must stay inverse, since SetColor packs with one and GetColor unpacks with the other.
 */
#include "engine/render/VertexBuffer_D3D7.h"

namespace VantorEngine {

VertexBuffer_D3D7::VertexBuffer_D3D7(int32_t vertexCount, int32_t format, Log* log, MemoryManager* memoryManager,
                                     bool dynamic, RenderSystem_D3D7* renderSystem)
    : VertexBuffer(vertexCount, format, log, memoryManager, dynamic), renderSystem(renderSystem)
{}

uint32_t VertexBuffer_D3D7::PackColor(const Color& color) const
{
    // Opaque red becomes 0xFFFF0000, where the base class gives 0xFF0000FF.
    return PackChannel(color.w) << 24 | PackChannel(color.x) << 16 | PackChannel(color.y) << 8 | PackChannel(color.z);
}

Color VertexBuffer_D3D7::UnpackColor(uint32_t packed) const
{
    return Color(UnpackChannel(packed >> 16), UnpackChannel(packed >> 8), UnpackChannel(packed),
                 UnpackChannel(packed >> 24));
}

} // namespace VantorEngine
