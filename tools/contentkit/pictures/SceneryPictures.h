#pragma once
// The under-water scenery's pictures: caustic light for modulating the floor,
// bubbles, plankton specks, the fish atlas, the submarine's hull, blob
// shadows, sparks, sand, rock, the water backdrop, light rays and plant
// fronds. Opacity pictures are grey: white is opaque.
#include "tools/contentkit/pictures/Picture.h"

#include <cstdint>
#include <vector>

namespace ContentKit {

// The web of caustic light as a modulating layer: grey from about 140 (water
// shade) to 255 (light ridges), tiling and looping in time.
std::vector<Picture> CausticLightFrames(uint32_t size, uint32_t frameCount, uint32_t seed);
// A bubble for additive drawing: black around, a bright rim and a highlight.
Picture BubblePicture(uint32_t size);
// A warm glowing point for additive sparks.
Picture SparkPicture(uint32_t size);
// A soft round speck and its opacity.
Picture SpeckPicture(uint32_t size);
Picture SpeckOpacity(uint32_t size);
// A round soft blob shadow: dark colour and an opacity falling off to 0.
Picture ShadowPicture(uint32_t size);
Picture ShadowOpacity(uint32_t size);

// The fish atlas: columns x rows cells of cellSize pixels; the first
// fishCount cells each hold a fish facing left (towards u = 0) with its own
// body shape, colours and markings, and the opacity gives its silhouette.
struct FishAtlas {
    Picture colour;
    Picture opacity;
};
FishAtlas MakeFishAtlas(uint32_t cellSize, uint32_t columns, uint32_t rows, uint32_t fishCount);

// A yellow hull with rivet lines and round portholes.
Picture SubmarinePicture(uint32_t size);
// Warm sand with ripples, tiling.
Picture SandPicture(uint32_t size);
// Grey-brown rock with moss, tiling.
Picture RockPicture(uint32_t size);
// The water behind everything: deep blue below, lighter blue-green above.
Picture WaterBackdropPicture(uint32_t width, uint32_t height);
// A shaft of light: soft vertical streaks, and its opacity fading downwards.
Picture LightRayPicture(uint32_t size);
Picture LightRayOpacity(uint32_t size);
// A plant frond: green with a lighter middle vein; its opacity is the leaf's
// wavy outline narrowing to the tip (v = 1).
Picture FrondPicture(uint32_t size, Rgba dark, Rgba light);
Picture FrondOpacity(uint32_t size);
// A horizontal band of rainbow colours, tiling.
Picture RainbowPicture(uint32_t size);

} // namespace ContentKit
