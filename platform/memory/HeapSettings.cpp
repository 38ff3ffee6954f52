#include "platform/memory/HeapSettings.h"

#include <malloc.h>

namespace platform {

void HeapSettings::ReturnLargeBlocks()
{
    // A fixed threshold also turns off the allocator's own adjustment of it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargeBlockBytes));
    // Fixing that threshold also fixes the trim threshold at its small
    // default: every free that left a little more at the top of the heap
    // would hand it back at once and the next frame would ask for it again.
    // The software rasteriser frees its per-frame bins when a frame is
    // cleared, so each frame shrank and regrew the heap, and each shrink
    // stopped every processor of the process to flush its address cache.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(HeapTopKeptBytes));
}

} // namespace platform
