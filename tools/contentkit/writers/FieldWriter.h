#pragma once
// Writes field files ("CVFLD" version 100): the wall count, then per wall
// its two corners in its own space and its transform (16 floats, row-major).
#include "engine/core/Matrix4.h"
#include "game/playfield/FieldFile.h"
#include "engine/core/Vector3.h"

#include <string>
#include <vector>

namespace ContentKit {

struct FieldWallData {
    VantorEngine::Vector3 min;
    VantorEngine::Vector3 max;
    VantorEngine::Matrix4 transform = VantorEngine::Matrix4::Translation(VantorEngine::Vector3());
};

class FieldWriter {
public:
    // The game reader's own version.
    static constexpr int32_t Version = Corvalid::FieldFile::Version;
    static std::string Build(const std::vector<FieldWallData>& walls);
    static bool Write(const std::string& hostPath, const std::vector<FieldWallData>& walls);
};

} // namespace ContentKit
