#pragma once
// How a moving sphere meets a triangle.
#include <cstdint>

namespace Corvalid {

enum ContactKind : int32_t {
    ContactFace = 1,
    ContactEdge = 2,
    ContactVertex = 3,
    // The sphere already overlaps the triangle before it moves.
    ContactEmbedded = 4,
};

} // namespace Corvalid
