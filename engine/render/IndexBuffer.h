#pragma once
// Triangle indices in system memory, drawn straight from there by the render
// device. A buffer of more than 65535 indices stores 32-bit indices, a
// smaller one 16-bit indices until an index of 65536 or more is written into
// it through SetIndices, which widens it to 32 bits so that no index is cut.
// The range of the indices (smallest and span) is recomputed at the next draw
// after every change. Made only through the render system's factories.
#include <cstdint>
#include <vector>

namespace VantorEngine {

class Log;
class MemoryManager;

class IndexBuffer {
public:
    // The contents are undefined until written.
    IndexBuffer(uint32_t indexCount, Log* log, MemoryManager* memoryManager, bool dynamic);
    virtual ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // The address of index `first` (indexSize bytes each); marks the range
    // for recomputation.
    virtual void* Lock(int32_t first, int32_t count);
    virtual void Unlock();
    // Called by the device just before drawing.
    virtual void Prepare() {}

    // Copies `count` indices (at most the buffer's index count) from the
    // start of the buffer on.
    void SetIndices(uint32_t count, const uint32_t* source);
    // Smallest index and span over the whole buffer.
    void UpdateRange();
    uint32_t GetIndex(uint32_t position) const;
    // Copies every field and the indices of another buffer.
    void CopyFrom(const IndexBuffer& source);

    Log* log;
    MemoryManager* memoryManager;
    // 1 when the indices are 32-bit.
    int32_t use32BitIndices;
    // 2 or 4 bytes.
    int32_t indexSize;
    uint32_t indexCount;
    uint32_t capacity;
    bool dynamic;
    std::vector<uint8_t> indices;
    bool locked = false;
    int32_t lockFirst = 0;
    int32_t lockCount = 0;
    bool rangeChanged = true;
    uint32_t minimumIndex = 0;
    // Largest - smallest + 1; 0 for an empty buffer.
    uint32_t span = 0;

private:
    void WidenTo32Bits();
};

} // namespace VantorEngine
