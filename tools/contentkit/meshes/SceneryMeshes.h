#pragma once
// Meshes of the under-water scenery: fish bodies whose tails swing, the
// submarine, swaying plant fronds, rocks, the water backdrop and light rays.
// Upright models stand in the x-z plane (z up), facing -y; fish and the
// submarine head towards -x.
#include "tools/contentkit/meshes/Mesh.h"

#include <cstdint>
#include <vector>

namespace ContentKit {

// A flat fish of the given length and height: frame f swings the tail half
// sideways (along y) by a sine of the frame, so the frames loop.
std::vector<Mesh> FishBodyFrames(float length, float height, uint32_t frameCount);
// A capsule hull along x with a conning tower, a tail fin and a propeller.
Mesh SubmarineMesh(float length, float radius);
// Two crossed ribbons of a plant, rooted at the origin, swaying in frames
// that loop; bend grows with height.
std::vector<Mesh> FrondFrames(float width, float height, uint32_t segments, uint32_t frameCount, float sway);
// A lumpy rock: a squashed sphere with its surface pushed in and out.
Mesh RockMesh(float radius, float squash, uint32_t seed);
// A quad over the interface space (0..width, 0..height) at depth z, facing +z.
Mesh BackdropMesh(float width, float height, float z);
// Slanting shafts of light standing on the floor, each a quad in a plane of
// its own.
Mesh LightRayMesh(uint32_t count, float spread, float height, uint32_t seed);

} // namespace ContentKit
