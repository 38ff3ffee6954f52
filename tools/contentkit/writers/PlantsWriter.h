#pragma once
// Writes plants files ("CVPTF", version 100): after the typed-file header a
// plant count and, per plant, its model name (a narrow string) and its world
// matrix as 16 floats in the engine's row-major layout.
#include "engine/core/Matrix4.h"

#include <string>
#include <vector>

namespace ContentKit {

struct PlantPlacement {
    // A plant stands at the origin, unturned and unscaled, until placed: the
    // matrix type itself starts unset, and an unset matrix written to the
    // file would give the plant's model a box of whatever the memory held.
    PlantPlacement() { world.SetIdentity(); }

    // Model name below environment\plants\, without extension.
    std::string name;
    VantorEngine::Matrix4 world;
};

class PlantsWriter {
public:
    static constexpr int32_t Version = 100;
    // Throws std::invalid_argument for an empty name or one longer than 254 bytes.
    static std::string Build(const std::vector<PlantPlacement>& plants);
    static bool Write(const std::string& hostPath, const std::vector<PlantPlacement>& plants);
};

} // namespace ContentKit
