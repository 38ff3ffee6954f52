#pragma once
// Measures how fast this machine draws a test scene and picks the graphics
// quality from it: 140 textured tori in front of a textured field, drawn
// just in front of a reference window. After five seconds of warm-up it
// takes the frame rate at each of the next eleven second boundaries; the mean
// above 50 gives high (2), above 25 medium (1), else low (0).
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class FileManager;
class Model;
class ModelManager;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class GraphicsQualityDetector {
public:
    static constexpr int32_t TextureCount = 42;
    static constexpr int32_t Columns = 14;
    static constexpr int32_t Rows = 10;
    static constexpr float WarmUpSeconds = 5.0f;
    static constexpr size_t SampleCount = 11;

    // Builds the scene; the models sort just in front of the reference
    // window's model (none: in front of a sort key of 0).
    GraphicsQualityDetector(VantorEngine::Engine* engine, const VantorEngine::Model* referenceWindowModel);
    virtual ~GraphicsQualityDetector();
    GraphicsQualityDetector(const GraphicsQualityDetector&) = delete;
    GraphicsQualityDetector& operator=(const GraphicsQualityDetector&) = delete;

    // Once per frame until done.
    void Step();

    // The block textures in the order the tori take them.
    static std::vector<std::string> TextureNames();
    // The quality of a mean frame rate.
    static int32_t QualityOf(float meanFrameRate);

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::FileManager* fileManager;
    VantorEngine::ModelManager* modelManager;
    std::vector<VantorEngine::Model*> testModels;
    float elapsed = 0.0f;
    std::vector<int32_t> samples;
    float meanFrameRate = 0.0f;
    int32_t quality = 2;
    bool done = false;
};

} // namespace Corvalid
