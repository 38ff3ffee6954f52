/*
 * Holds vertices as raw bytes in a vector sized once by the constructor and hands out addresses
 * into it. Lock and Unlock just note the range and the state; they neither copy nor check the
 * range. Colours pass through the virtual PackColor and UnpackColor, so a derived class decides
 * the stored channel order.
 */
#include "engine/render/VertexBuffer.h"

#include <cstring>

namespace VantorEngine {

uint32_t VertexBuffer::VertexSize(int32_t format)
{
    switch (format) {
    case 0:
        return 32;
    case 1:
        return 36;
    default:
        return 0;
    }
}

VertexBuffer::VertexBuffer(int32_t vertexCount, int32_t format, Log* log, MemoryManager* memoryManager, bool dynamic)
    : log(log), memoryManager(memoryManager), format(format), vertexCount(vertexCount > 0 ? vertexCount : 0),
      dynamic(dynamic)
{
    // Uses the member, already raised to 0, since a negative parameter would turn into a huge
    // size_t. An unknown format has size 0 and leaves the vector empty.
    vertices.resize(size_t(this->vertexCount) * VertexSize(format));
}

VertexBuffer::~VertexBuffer() = default;

void* VertexBuffer::Lock(int32_t first, int32_t count)
{
    locked = true;
    lockFirst = first;
    lockCount = count;
    if (vertices.empty())
        return nullptr;
    return vertices.data() + size_t(first) * VertexSize();
}

void VertexBuffer::Unlock()
{
    locked = false;
}

uint32_t VertexBuffer::PackChannel(float value)
{
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128.
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

uint32_t VertexBuffer::PackColor(const Color& color) const
{
    return PackChannel(color.x) | PackChannel(color.y) << 8 | PackChannel(color.z) << 16 | PackChannel(color.w) << 24;
}

Color VertexBuffer::UnpackColor(uint32_t packed) const
{
    return Color(UnpackChannel(packed), UnpackChannel(packed >> 8), UnpackChannel(packed >> 16),
                 UnpackChannel(packed >> 24));
}

void VertexBuffer::SetColor(const Color& color)
{
    if (format != 1)
        return;
    const uint32_t packed = PackColor(color);
    // Null when there are no vertices, but then the loop does not run.
    uint8_t* data = static_cast<uint8_t*>(Lock(0, vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i)
        std::memcpy(data + size_t(i) * 36 + ColorOffset, &packed, 4);
    Unlock();
}

Color VertexBuffer::GetColor()
{
    // The count is tested too, because an empty vector has no first vertex to read.
    if (format != 1 || vertexCount == 0)
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    uint32_t packed = 0;
    std::memcpy(&packed, vertices.data() + ColorOffset, 4);
    return UnpackColor(packed);
}

} // namespace VantorEngine
