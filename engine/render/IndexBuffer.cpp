/*
 * Stores indices as raw bytes, 2 or 4 to an index, so that one vector serves both widths;
 * indexSize says how to read it. Writing starts with Lock, which marks the range as out of date,
 * and UpdateRange later scans the whole buffer and clears the mark. SetIndices may widen the
 * storage before it locks.
 */
#include "engine/render/IndexBuffer.h"

#include <algorithm>
#include <cstring>

namespace VantorEngine {

IndexBuffer::IndexBuffer(uint32_t indexCount, Log* log, MemoryManager* memoryManager, bool dynamic)
    : log(log), memoryManager(memoryManager), use32BitIndices(indexCount > 0xFFFF ? 1 : 0),
      indexSize(use32BitIndices ? 4 : 2), indexCount(indexCount), capacity(indexCount), dynamic(dynamic)
{
    indices.resize(size_t(indexCount) * indexSize);
}

IndexBuffer::~IndexBuffer() = default;

void* IndexBuffer::Lock(int32_t first, int32_t count)
{
    locked = true;
    rangeChanged = true;
    lockFirst = first;
    lockCount = count;
    // An empty buffer has no address to give. The range asked for is recorded but not checked
    // against the index count.
    if (indices.empty())
        return nullptr;
    return indices.data() + size_t(first) * indexSize;
}

void IndexBuffer::Unlock()
{
    locked = false;
}

uint32_t IndexBuffer::GetIndex(uint32_t position) const
{
    const uint8_t* at = indices.data() + size_t(position) * indexSize;
    if (indexSize == 4) {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

void IndexBuffer::WidenTo32Bits()
{
    std::vector<uint8_t> wide(size_t(indexCount) * 4);
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint32_t value = GetIndex(i);
        std::memcpy(wide.data() + size_t(i) * 4, &value, 4);
    }
    // The size fields change only after the loop, as GetIndex reads the old bytes by indexSize. An
    // address from an earlier Lock is invalid from here on.
    indices.swap(wide);
    use32BitIndices = 1;
    indexSize = 4;
}

void IndexBuffer::SetIndices(uint32_t count, const uint32_t* source)
{
    count = std::min(count, indexCount);
    // Has to precede Lock, whose address would not survive the widening. 65535 still fits 16 bits;
    // 65536 would be cut to 0.
    if (indexSize == 2 && std::any_of(source, source + count, [](uint32_t i) { return i > 0xFFFF; }))
        WidenTo32Bits();
    uint8_t* data = static_cast<uint8_t*>(Lock(0, int32_t(count)));
    if (indexSize == 4) {
        if (count)
            std::memcpy(data, source, size_t(count) * 4);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t value = static_cast<uint16_t>(source[i]);
            std::memcpy(data + size_t(i) * 2, &value, 2);
        }
    }
    Unlock();
}

void IndexBuffer::UpdateRange()
{
    rangeChanged = false;
    if (indexCount == 0) {
        minimumIndex = 0;
        span = 0;
        return;
    }
    uint32_t smallest = UINT32_MAX, largest = 0;
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint32_t value = GetIndex(i);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Indices 5, 9 and 7 give a minimum of 5 and a span of 5.
    minimumIndex = smallest;
    span = largest - smallest + 1;
}

// The log and memory manager stay this buffer's own.
void IndexBuffer::CopyFrom(const IndexBuffer& source)
{
    use32BitIndices = source.use32BitIndices;
    indexSize = source.indexSize;
    indexCount = source.indexCount;
    capacity = source.capacity;
    dynamic = source.dynamic;
    indices = source.indices;
    locked = source.locked;
    lockFirst = source.lockFirst;
    lockCount = source.lockCount;
    rangeChanged = source.rangeChanged;
    minimumIndex = source.minimumIndex;
    span = source.span;
}

} // namespace VantorEngine
