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
    // changes nothing. Free space at the top of the heap is given back only
    // beyond HeapTopKeptBytes, so that memory freed and taken again every
    // frame (the drawing driver's) stays with the process.
    static void ReturnLargeBlocks();

    static constexpr unsigned LargeBlockBytes = 256 * 1024;
    static constexpr unsigned HeapTopKeptBytes = 16 * 1024 * 1024;
};

} // namespace platform
