/*
 * Checks how MemoryManager lends memory from one table of slots: the first seven own pool blocks
 * kept for reuse, the rest track heap blocks made on request. The tests read the table directly to
 * see which slot served a request and what Free leaves in it. Misuse and exhaustion end in a
 * FatalError, whose text is compared word for word.
 */
#include "engine/core/MemoryManager.h"

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"

#include "tests/engine/core/ThrownMessage.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <vector>

namespace {

using VantorEngine::FatalError;
using VantorEngine::Log;
using VantorEngine::MemoryManager;

class MemoryManagerTest : public ::testing::Test {
protected:
    // Which slot holds the pointer, -1 for none.
    int SlotOf(void* data) const
    {
        // The lowest match wins, so a null pointer would give the first empty heap slot rather
        // than -1.
        for (int i = 0; i < MemoryManager::SlotCount; ++i)
            if (memory.slots[i].data == data)
                return i;
        return -1;
    }

    // Declared before memory, which takes its address, and therefore destroyed after it.
    Log log{"", "memory", "Test", false, false};
    MemoryManager memory{&log};
};

TEST_F(MemoryManagerTest, ThePoolIsSevenBlocksBiggestFirst)
{
    const uint32_t sizes[] = {4194304, 4194304, 2097152, 1048576, 524288, 131072, 32768};
    ASSERT_EQ(memory.poolCount, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(memory.slots[i].size, sizes[i]);
        EXPECT_NE(memory.slots[i].data, nullptr);
        EXPECT_FALSE(memory.slots[i].inUse);
    }
    // Slot 7 is the first heap slot; it holds null until a request is served from the heap.
    EXPECT_EQ(memory.slots[7].data, nullptr);
}

TEST_F(MemoryManagerTest, APooledRequestTakesTheSmallestFreeBlockThatFits)
{
    // Sizes on either side of a block's limit: 32768 still fits slot 6, one byte more needs slot
    // 5. Each block is freed before the next case, so the whole pool is free every time.
    struct Case {
        uint32_t size;
        int slot;
    } cases[] = {
        {0, 6},      {20 * 1024, 6}, {32768, 6},   {32769, 5},   {100 * 1024, 5},
        {600000, 3}, {2097152, 2},   {2097153, 0}, {4194304, 0},
    };
    for (const Case& c : cases) {
        void* data = memory.Allocate(c.size, true);
        EXPECT_EQ(SlotOf(data), c.slot) << c.size;
        memory.Free(data);
    }
}

TEST_F(MemoryManagerTest, WhenBothBigBlocksAreLentTheThirdRequestGoesToTheHeap)
{
    // 3000000 bytes exceed the 2097152 of slot 2, so only slots 0 and 1 can serve this size.
    void* first = memory.Allocate(3000000, true);
    void* second = memory.Allocate(3000000, true);
    void* third = memory.Allocate(3000000, true);
    EXPECT_EQ(SlotOf(first), 0);
    EXPECT_EQ(SlotOf(second), 1);
    ASSERT_EQ(SlotOf(third), 7);
    EXPECT_EQ(memory.slots[7].size, 3000000u);
    EXPECT_TRUE(memory.slots[7].inUse);

    memory.Free(third);
    EXPECT_EQ(memory.slots[7].data, nullptr);
    EXPECT_FALSE(memory.slots[7].inUse);
}

TEST_F(MemoryManagerTest, RequestsAboveThePoolOrUnpooledAlwaysGoToTheHeap)
{
    // Larger than the biggest pool block of 4194304 bytes, so it goes to the heap despite the
    // pooled flag.
    void* big = memory.Allocate(5000000, true);
    EXPECT_EQ(SlotOf(big), 7);
    void* unpooled = memory.Allocate(100, false);
    EXPECT_EQ(SlotOf(unpooled), 8);
    for (int i = 0; i < memory.poolCount; ++i)
        EXPECT_FALSE(memory.slots[i].inUse);
    memory.Free(big);
    memory.Free(unpooled);
}

TEST_F(MemoryManagerTest, AFreedPoolBlockIsLentAgain)
{
    void* first = memory.Allocate(1000, true);
    memory.Free(first);
    EXPECT_EQ(memory.Allocate(1000, true), first);
}

// Heap slots are searched from the lowest up: a leaves slot 7 empty, and c takes it while b stays
// in slot 8.
TEST_F(MemoryManagerTest, AFreedHeapSlotIsTheFirstReused)
{
    void* a = memory.Allocate(10, false);
    void* b = memory.Allocate(10, false);
    memory.Free(a);
    void* c = memory.Allocate(20, false);
    EXPECT_EQ(SlotOf(c), 7);
    EXPECT_EQ(SlotOf(b), 8);
    memory.Free(b);
    memory.Free(c);
}

// The number in brackets differs by case: 0 where no slot holds the pointer, 1 where null matches
// the null of an empty heap slot. A freed heap block gives 0, because Free has cleared its slot.
TEST_F(MemoryManagerTest, FreeingUnknownMemoryIsFatal)
{
    void* heap = memory.Allocate(64, false);
    memory.Free(heap);
    EXPECT_EQ(CoreTests::ThrownMessage<FatalError>([&] { memory.Free(heap); }),
              "Memory Manager: Failed to free unknown memory (0)");

    int local = 0;
    EXPECT_EQ(CoreTests::ThrownMessage<FatalError>([&] { memory.Free(&local); }),
              "Memory Manager: Failed to free unknown memory (0)");
    EXPECT_EQ(CoreTests::ThrownMessage<FatalError>([&] { memory.Free(nullptr); }),
              "Memory Manager: Failed to free unknown memory (1)");

    // The fatal line is logged before the exception leaves.
    const auto messages = log.FrameMessagesCopy();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "PROGRAM ABORTING: Memory Manager: Failed to free unknown memory (1)\n");
}

TEST_F(MemoryManagerTest, TheHeapBlockBeyondTheTableIsFatal)
{
    std::vector<void*> blocks;
    // Fills each slot behind the pool, so the next heap request finds no place in the table,
    // however small it is.
    for (int i = 0; i < MemoryManager::SlotCount - memory.poolCount; ++i)
        blocks.push_back(memory.Allocate(16, false));
    EXPECT_EQ(CoreTests::ThrownMessage<FatalError>([&] { memory.Allocate(77, false); }),
              "Failed to allocate memory, 77 bytes not available");
    // With every heap slot in use no slot holds null, so a null pointer is unknown.
    EXPECT_EQ(CoreTests::ThrownMessage<FatalError>([&] { memory.Free(nullptr); }),
              "Memory Manager: Failed to free unknown memory (0)");

    // Releasing one slot is enough for the request that failed before to succeed.
    memory.Free(blocks.back());
    blocks.pop_back();
    EXPECT_NE(memory.Allocate(77, false), nullptr);
}

} // namespace
