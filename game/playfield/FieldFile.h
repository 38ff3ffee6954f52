#pragma once
// A playfield's walls ("CVFLD" version 100): per wall its box in its own
// space (two corners) and its transform. Each wall gets its world box (the
// local box put through the transform and refitted), and the field one box
// around all walls, 20 units longer towards the player and 1000 units above
// and below.
//
// The balls are kept inside by a wall on the left, on the right and at the
// far end; a field that lacks one of them is refused.
#include "engine/core/BoundingBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

struct FieldWall {
    VantorEngine::BoundingBox local;
    VantorEngine::BoundingBox world;
    VantorEngine::Matrix4 transform;
};

class FieldFile {
public:
    static constexpr int32_t Version = 100;

    // Throws FileError for a missing or malformed file, a field without
    // walls or without its left, right and far walls.
    void Read(VantorEngine::FileManager* fileManager, const std::string& path);

    // True when the walls hold a wall wholly left of the walls' common
    // centre, one wholly right of it and one wholly beyond it.
    static bool EnclosesField(const std::vector<FieldWall>& walls);

    std::vector<FieldWall> walls;
    VantorEngine::BoundingBox bounds;
};

} // namespace Corvalid
