#include "platform/memory/HeapSettings.h"

#include <malloc.h>

namespace platform {

void HeapSettings::ReturnLargeBlocks()
{
    // A fixed threshold also turns off the allocator's own adjustment of it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargeBlockBytes));
}

} // namespace platform
