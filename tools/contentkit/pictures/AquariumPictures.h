#pragma once
// Pictures of the aquarium tanks behind the menus and the screensaver: the
// painted back of a tank (blue water fading down into a rocky back wall, a
// sandy floor with rocks lying on it and caustic light on the sand) and the
// soft shaft of light the rays are drawn with.
#include "tools/contentkit/pictures/Picture.h"

#include <cstdint>

namespace ContentKit {

struct AquariumLook {
    Rgba waterTop;  // near the surface
    Rgba waterDeep; // at the back wall's foot
    Rgba wall;      // the back wall's rock, before it fades into the water
    Rgba sandLight;
    Rgba sandDark;
    Rgba rock;
    float sandLine; // height of the sand's back edge, 0..1 of the picture
    uint32_t rockCount;
    uint32_t seed;
};

// The whole back of a tank, rows bottom first, RGB.
Picture AquariumBackPicture(uint32_t width, uint32_t height, const AquariumLook& look);
// A shaft of light for additive drawing, and its opacity: bright and narrow
// at the top (v = 1), widening and fading out towards the floor (v = 0).
Picture AquariumRayPicture(uint32_t size);
Picture AquariumRayOpacity(uint32_t size);

} // namespace ContentKit
