/*
 * Checks the index buffer's bytes in memory, with null for its pointer arguments. Indices take 2
 * bytes each until the count or a value demands 4. SetIndices and Lock change the contents and
 * leave the range out of date; UpdateRange then works out the smallest index and the span, which
 * is largest - smallest + 1. Reading the range is therefore preceded by UpdateRange.
 */
#include "engine/render/IndexBuffer_D3D7.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VantorEngine;

namespace {

TEST(IndexBuffer, SizeFollowsTheNumberOfIndices)
{
    struct Case {
        uint32_t count;
        int32_t size;
    } cases[] = {{0, 2}, {6, 2}, {65535, 2}, {65536, 4}};
    // The number of indices decides here, before any value is known: 65535 still gives 2 bytes,
    // 65536 gives 4.
    for (const Case& c : cases) {
        IndexBuffer_D3D7 buffer(c.count, nullptr, nullptr, false, nullptr);
        EXPECT_EQ(c.size, buffer.indexSize) << c.count;
        EXPECT_EQ(c.size == 4 ? 1 : 0, buffer.use32BitIndices);
        EXPECT_EQ(size_t(c.count) * c.size, buffer.indices.size());
    }
}

TEST(IndexBuffer, AnIndexBeyond65535WidensTheBufferInsteadOfBeingCut)
{
    IndexBuffer_D3D7 buffer(3, nullptr, nullptr, false, nullptr);
    const uint32_t first[3] = {1, 2, 3};
    buffer.SetIndices(3, first);
    ASSERT_EQ(2, buffer.indexSize);
    // Cut to 16 bits these would become 4464 and 0, pointing at other vertices.
    const uint32_t wide[2] = {70000, 65536};
    buffer.SetIndices(2, wide);
    EXPECT_EQ(4, buffer.indexSize);
    EXPECT_EQ(1, buffer.use32BitIndices);
    EXPECT_EQ(70000u, buffer.GetIndex(0));
    EXPECT_EQ(65536u, buffer.GetIndex(1));
    EXPECT_EQ(3u, buffer.GetIndex(2)); // kept through the widening
    buffer.UpdateRange();
    EXPECT_EQ(3u, buffer.minimumIndex);
    EXPECT_EQ(69998u, buffer.span);
}

TEST(IndexBuffer, SetIndicesWritesNoFurtherThanTheBuffer)
{
    IndexBuffer_D3D7 buffer(2, nullptr, nullptr, false, nullptr);
    const uint32_t values[4] = {5, 6, 7, 8};
    buffer.SetIndices(4, values);
    // Two indices of 2 bytes: the values 7 and 8 are dropped and the buffer does not grow.
    EXPECT_EQ(4u, buffer.indices.size());
    EXPECT_EQ(6u, buffer.GetIndex(1));
}

TEST(IndexBuffer, RangeCoversTheWholeBufferAfterAnyLock)
{
    IndexBuffer_D3D7 buffer(3, nullptr, nullptr, false, nullptr);
    EXPECT_TRUE(buffer.rangeChanged);
    const uint32_t values[3] = {7, 3, 9};
    buffer.SetIndices(3, values);
    buffer.UpdateRange();
    EXPECT_FALSE(buffer.rangeChanged);
    EXPECT_EQ(3u, buffer.minimumIndex);
    EXPECT_EQ(7u, buffer.span);

    // Locks one index starting at index 2. The pointer type fits because the buffer still uses
    // 2-byte indices. The lock itself marks the range as changed; with 20 in place of 9 the span
    // becomes 20 - 3 + 1 = 18.
    uint16_t* last = static_cast<uint16_t*>(buffer.Lock(2, 1));
    EXPECT_TRUE(buffer.rangeChanged);
    *last = 20;
    buffer.Unlock();
    buffer.UpdateRange();
    EXPECT_EQ(3u, buffer.minimumIndex);
    EXPECT_EQ(18u, buffer.span);

    IndexBuffer_D3D7 empty(0, nullptr, nullptr, false, nullptr);
    empty.UpdateRange();
    EXPECT_EQ(0u, empty.minimumIndex);
    EXPECT_EQ(0u, empty.span);
}

TEST(IndexBuffer, CopyTakesEveryField)
{
    IndexBuffer_D3D7 source(3, nullptr, nullptr, true, nullptr);
    const uint32_t values[3] = {10, 20, 15};
    source.SetIndices(3, values);
    source.UpdateRange();
    // Starts with another count and another dynamic flag, so a field left out of the copy shows.
    // The copy has storage of its own and takes over the finished range, 10 with span 11.
    IndexBuffer_D3D7 copy(0, nullptr, nullptr, false, nullptr);
    copy.CopyFrom(source);
    EXPECT_EQ(source.indices, copy.indices);
    EXPECT_NE(source.indices.data(), copy.indices.data());
    EXPECT_EQ(3u, copy.indexCount);
    EXPECT_TRUE(copy.dynamic);
    EXPECT_FALSE(copy.rangeChanged);
    EXPECT_EQ(10u, copy.minimumIndex);
    EXPECT_EQ(11u, copy.span);
}

} // namespace
