#pragma once
// The kit's library of procedural meshes, used by tests now and by the data
// set's generator. Every mesh is a triangle list centred on the origin, with
// unit normals and texture coordinates; "up" is +z, as in the playfield.
// Counts (slices, stacks, rings...) below 3 are raised to 3 (1 for
// divisions).
#include "tools/contentkit/meshes/Mesh.h"

namespace ContentKit {

// A box between two corners: 6 faces of 4 vertices each with flat normals.
Mesh MakeBox(const VantorEngine::Vector3& min, const VantorEngine::Vector3& max);
// A box of the given size whose 12 edges are cut by flat bevels of the given
// width (at most half the smallest side): 6 faces, 12 bevels, 8 corners.
Mesh MakeBevelledBrick(const VantorEngine::Vector3& size, float bevel);
// A sphere of slices around z and stacks from pole to pole.
Mesh MakeSphere(float radius, int slices, int stacks);
// A cylinder along z of the given straight length between two hemispheres.
Mesh MakeCapsule(float radius, float length, int slices, int stacks);
// A ring about the z axis: major radius to the tube's centre, minor radius of
// the tube.
Mesh MakeTorus(float majorRadius, float minorRadius, int sides, int rings);
// A cylinder along z, from -height/2 to height/2, with both caps.
Mesh MakeCylinder(float radius, float height, int slices);
// A flat rectangle in the x-y plane facing +z, in divisions x divisions quads.
Mesh MakePlane(float width, float depth, int divisions);

} // namespace ContentKit
