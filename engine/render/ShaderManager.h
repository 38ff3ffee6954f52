#pragma once
// Holds every registered shader descriptor of the process and the loaded
// shaders behind them. Descriptors that need the same textures share one
// Shader; every registered copy animates once per frame and is applied to the
// render system when its surface is drawn. Owns the one texture manager.
// Callers hold descriptor indices, reused most recently released first.
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class Config;
class FileManager;
class Log;
class MemoryManager;
class RenderSystem;
class Shader;
class ShaderDescriptor;
class TextureManager;
class TimeManager;

class ShaderManager {
public:
    ShaderManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                  Config* config, RenderSystem* renderSystem);
    ~ShaderManager();
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // Registers a copy of the descriptor; the caller keeps its own.
    uint32_t Register(const ShaderDescriptor& descriptor);
    // Entry `entryIndex` of a shader library, or an untextured default when it
    // cannot be read (the reason is logged).
    uint32_t RegisterFromFile(const std::string& fileName, uint32_t entryIndex);
    // The index must be live.
    void Release(uint32_t descriptorIndex);
    // Once per frame: every registered copy animates.
    void Update();
    void Apply(uint32_t descriptorIndex);
    // Whether applying either descriptor sets the same states.
    bool AppliesAlike(uint32_t descriptorA, uint32_t descriptorB) const;

    // One stage of the given type; blended (source alpha, inverse source
    // alpha) when an opacity name is given. "32bit" as the opacity name blends
    // the texture's own alpha channel. Nothing is registered.
    void MakeDescriptor(ShaderDescriptor& out, uint32_t type, uint32_t columns, uint32_t rows, uint32_t frameCount,
                        float speed, const std::string& textureName, const std::string& opacityName, bool clamp);
    // One static stage when the texture name is not empty. Nothing is registered.
    void MakeStaticDescriptor(const std::string& textureName, const std::string& opacityName, ShaderDescriptor& out,
                              bool clamp);
    // Entry 0 of the file, or an unblended default. Nothing is registered.
    void LoadParticleShader(ShaderDescriptor& out, const std::string& fileName);

    ShaderDescriptor* GetDescriptor(uint32_t descriptorIndex) const { return descriptors.At(descriptorIndex); }
    TextureManager* GetTextureManager() const { return textureManager; }
    uint32_t LiveShaderCount() const { return static_cast<uint32_t>(shaders.liveIndices.size()); }
    uint32_t LiveDescriptorCount() const { return static_cast<uint32_t>(descriptors.liveIndices.size()); }

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    TimeManager* timeManager;
    Config* config;
    RenderSystem* renderSystem;
    TextureManager* textureManager;
    // Descriptor indices and the descriptors' shader indices are the tables'
    // slot indices.
    SlotTable<Shader> shaders;
    SlotTable<ShaderDescriptor> descriptors;

private:
    void FillOneStage(ShaderDescriptor& out, const std::string& opacityName);
};

} // namespace VantorEngine
