#pragma once
// Writes the scenery's text files: level lighting (ambient colour and point
// lights), level environments (background colour, background models and
// scene models) and fish descriptions (model name and atlas cell). Colours
// are on a 0 to 255 scale, as the files keep them. Each writer refuses
// (std::invalid_argument) what the game's reader would refuse: names with
// white space, counts beyond the readers' limits, atlas cells outside 0..28.
#include "engine/core/Vector3.h"

#include <array>
#include <string>
#include <vector>

namespace ContentKit {

using Rgb255 = std::array<float, 3>;

struct LightingLight {
    VantorEngine::Vector3 position;
    Rgb255 ambient{0, 0, 0};
    Rgb255 diffuse{255, 255, 255};
    Rgb255 specular{0, 0, 0};
    // Constant, linear, quadratic.
    std::array<float, 3> attenuation{1, 0, 0};
};

struct LightingRecord {
    Rgb255 ambient{0, 0, 0};
    std::vector<LightingLight> lights;
};

struct EnvironmentModelLine {
    std::string name;
    bool textured = false;
    std::string texture;
    // Empty: written "none".
    std::string opacity;
    // Scene models only.
    float speed = 0.0f;
    bool late = false;
    bool depthTest = true;
    bool lighting = true;
    bool caustic = false;
    float causticScale = 1.0f;
};

struct EnvironmentRecord {
    Rgb255 background{0, 0, 0};
    std::vector<EnvironmentModelLine> backgroundModels;
    std::vector<EnvironmentModelLine> sceneModels;
};

struct FishDescription {
    std::string model;
    int atlasCell = 0;
};

class SceneryTextWriter {
public:
    static constexpr int MaxLights = 256;
    static constexpr int MaxModelsPerList = 4096;
    static constexpr int FishAtlasCells = 29;

    static std::string BuildLighting(const LightingRecord& record);
    static std::string BuildEnvironment(const EnvironmentRecord& record);
    static std::string BuildFish(const FishDescription& fish);
    // The text written to a host path, never half written.
    static bool Write(const std::string& hostPath, const std::string& text);
};

} // namespace ContentKit
