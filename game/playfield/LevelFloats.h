#pragma once
// The value tables shared by every level ("CVFLT" version 100): position
// values, rotation values and quaternions given as four indices into the
// rotation values (x, y, z, w). Read whole; the file is closed at once.
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

struct FloatsQuaternion {
    uint16_t index[4];
};

class LevelFloats {
public:
    static constexpr int32_t Version = 100;

    // Throws FileError for a missing, short or malformed file, for a value
    // that is not a finite number and for a quaternion index outside the
    // rotation values.
    void Load(VantorEngine::FileManager* fileManager, const std::string& path);

    std::vector<float> positions;
    std::vector<float> rotations;
    std::vector<FloatsQuaternion> quaternions;
};

} // namespace Corvalid
