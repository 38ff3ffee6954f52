#include "platform/memory/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

// Under AddressSanitizer its own allocator serves every block, and the C
// library's settings and counts do not apply.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IS_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_SANITIZERS 1
#endif
#endif

namespace {

// Bytes the allocator holds in blocks mapped on their own.
size_t MappedBytes()
{
    return mallinfo2().hblkhd;
}

// A large block freed once is mapped on its own again the next time, not
// taken from the heap where it would stay resident after being freed.
TEST(HeapSettingsTest, LargeBlocksAreMappedOnTheirOwnAfterOneWasFreed)
{
#ifdef HEAP_IS_SANITIZERS
    GTEST_SKIP() << "the sanitizer's allocator serves every block";
#endif
    platform::HeapSettings::ReturnLargeBlocks();
    platform::HeapSettings::ReturnLargeBlocks();
    // The second block is smaller than the first: the allocator's own rule
    // would serve it from the heap.
    for (int round = 0; round < 2; ++round) {
        const size_t bytes = (2 >> round) * 1024 * 1024;
        const size_t before = MappedBytes();
        void* block = std::malloc(bytes);
        ASSERT_NE(nullptr, block);
        std::memset(block, round + 1, bytes);
        EXPECT_GE(MappedBytes(), before + bytes) << "round " << round;
        std::free(block);
        EXPECT_LT(MappedBytes(), before + bytes) << "round " << round << ": the freed block went back";
    }
}

// Small blocks taken and freed again every frame (a driver's bins) leave the
// heap at the size it had: shrinking it and growing it again each frame
// costs far more than the memory kept.
TEST(HeapSettingsTest, FreedSmallBlocksAtTheHeapsTopStayWithTheProcess)
{
#ifdef HEAP_IS_SANITIZERS
    GTEST_SKIP() << "the sanitizer's allocator serves every block";
#endif
    platform::HeapSettings::ReturnLargeBlocks();
    constexpr size_t BlockBytes = 64 * 1024;
    constexpr int Blocks = 48;
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<void*> blocks;
        for (int i = 0; i < Blocks; ++i) {
            blocks.push_back(std::malloc(BlockBytes));
            ASSERT_NE(nullptr, blocks.back());
            std::memset(blocks.back(), i, BlockBytes);
        }
        const size_t grown = mallinfo2().arena;
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
        EXPECT_EQ(grown, mallinfo2().arena) << "frame " << frame << ": the heap was trimmed";
    }
}

} // namespace
