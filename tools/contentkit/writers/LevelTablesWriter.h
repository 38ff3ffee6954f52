#pragma once
// Writes the tables shared by every level: the value tables ("CVFLT" version
// 100: position values, rotation values, quaternions as four indices into
// the rotation values) and the keyframe index tables ("CVLAN" version 100:
// uint16 indices addressed by absolute byte offsets from the maps).
#include "game/playfield/LevelAnimations.h"
#include "game/playfield/LevelFloats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct LevelTables {
    std::vector<float> positions;
    std::vector<float> rotations;
    // x, y, z, w indices into rotations.
    std::vector<std::vector<uint16_t>> quaternions;
    // The CVLAN body after its header.
    std::vector<uint16_t> animationIndices;
};

class LevelTablesWriter {
public:
    // The game readers' own versions.
    static constexpr int32_t Version = Corvalid::LevelFloats::Version;
    static constexpr int32_t AnimationsVersion = Corvalid::LevelAnimations::Version;
    // Throws std::invalid_argument for a table over 65535 entries or a
    // quaternion index outside the rotation values.
    static std::string BuildFloats(const LevelTables& tables);
    static std::string BuildAnimations(const LevelTables& tables);
    static bool Write(const std::string& floatsHostPath, const std::string& animationsHostPath,
                      const LevelTables& tables);
};

} // namespace ContentKit
