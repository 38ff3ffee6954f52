#pragma once
// The loaded form of a shader description: the texture handles of every
// stage and animation frame. Descriptors that need the same textures share
// one Shader; Apply draws with the blending, frame and transform of the
// descriptor copy it is given. Made and deleted only by the shader manager.
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class Config;
class FileManager;
class Log;
class MemoryManager;
class RenderSystem;
class ShaderDescriptor;
class TextureManager;
struct ShaderStage;

class Shader {
public:
    Shader(Log* log, MemoryManager* memoryManager, const ShaderDescriptor& descriptor, FileManager* fileManager,
           Config* config, RenderSystem* renderSystem, TextureManager* textureManager);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Sets blending and every texture stage for drawing with the descriptor;
    // device stages beyond the descriptor's get no texture.
    void Apply(const ShaderDescriptor& descriptor);
    // Whether Apply sets the same states for both copies of this shader's
    // descriptor: blending, each stage's frame, filter, addressing and
    // texture transform.
    static bool AppliesAlike(const ShaderDescriptor& a, const ShaderDescriptor& b);

    // The name of frame `frame` of a numbered animation: the last digits
    // before the extension replaced by the frame number, with as many digits
    // as the frame count has ("weed00.tga", 16 frames: "weed00" .. "weed15").
    static std::string NumberedName(const std::string& name, uint32_t frame, uint32_t frameCount);

    struct StageItem {
        uint32_t frameCount = 1;
        // One per frame; empty for a stage that loads no textures.
        std::vector<uint32_t> handles;
    };

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    Config* config;
    RenderSystem* renderSystem;
    TextureManager* textureManager;
    uint32_t loadedStageCount = 0;
    std::vector<StageItem> items;
    int32_t referenceCount = 1;

private:
    void LoadStage(const ShaderStage& stage);
    void ReleaseStage(StageItem& item);
};

} // namespace VantorEngine
