#pragma once
// How the process's heap hands memory back to the system, set once at start.
namespace platform {

class HeapSettings {
public:
    // Blocks of LargeBlockBytes and more (pictures, mip levels, decoded
    // sounds, file buffers) are mapped on their own and given back to the
    // system as soon as they are freed. The allocator would otherwise raise
    // that limit each time such a block is freed and serve the later ones
    // from its heaps, where freed pictures stay resident. Calling it again
    // changes nothing.
    static void ReturnLargeBlocks();

    static constexpr unsigned LargeBlockBytes = 256 * 1024;
};

} // namespace platform
