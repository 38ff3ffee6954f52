#pragma once
#include "tools/contentkit/pictures/Picture.h"

#include <vector>

namespace ContentKit {

// The bright web of light that waves throw on a sea floor, as a looping
// animation of `frameCount` grey frames. Each frame tiles across its edges and
// the last frame leads back into the first.
std::vector<Picture> CausticFrames(uint32_t size, uint32_t frameCount, uint32_t seed);

} // namespace ContentKit
