#pragma once
// Vertices in system memory, drawn straight from there by the render device.
// Format 0: position, normal, texture coordinate (32 bytes); format 1: the same
// with a packed colour after the normal (36 bytes). Made only through the
// render system's factories; the owner deletes it.
#include "engine/core/Color.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {

class Log;
class MemoryManager;

class VertexBuffer {
public:
    // Bytes of one vertex of the format; 0 for a format that has no storage.
    static uint32_t VertexSize(int32_t format);
    // Byte offset of the packed colour in a format-1 vertex.
    static constexpr uint32_t ColorOffset = 24;

    // The vertices' contents are undefined until written. Formats other than
    // 0 and 1 get no storage.
    VertexBuffer(int32_t vertexCount, int32_t format, Log* log, MemoryManager* memoryManager, bool dynamic);
    virtual ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    virtual void Unlock();
    // Called by the device just before drawing.
    virtual void Prepare() {}
    virtual Color UnpackColor(uint32_t packed) const;
    // Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    virtual uint32_t PackColor(const Color& color) const;
    // The address of vertex `first`; the caller writes at most `count` vertices.
    virtual void* Lock(int32_t first, int32_t count);

    // Every vertex gets this colour (format 1 only).
    void SetColor(const Color& color);
    // The first vertex's colour; white for format 0.
    Color GetColor();

    uint32_t VertexSize() const { return VertexSize(format); }

    Log* log;
    MemoryManager* memoryManager;
    int32_t format;
    int32_t vertexCount;
    std::vector<uint8_t> vertices;
    bool locked = false;
    int32_t lockFirst = 0;
    int32_t lockCount = 0;
    bool dynamic;

protected:
    // One channel: 1.0 or more is 255, 0 or less is 0, otherwise x * 255 + 0.5.
    static uint32_t PackChannel(float value);
    static float UnpackChannel(uint32_t byte) { return float(byte & 0xFF) * (1.0f / 255.0f); }
};

} // namespace VantorEngine
