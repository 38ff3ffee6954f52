#pragma once
// Owns every texture of the process. A texture is loaded from a picture file
// (with, optionally, a second picture whose values become its alpha channel),
// made by the render system and shared by key among every request for the
// same pictures and flags, counting references. Callers hold handles: indices
// into the manager's table, reused most recently released first.
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class Config;
class FileManager;
class Image;
class Log;
class MemoryManager;
class RenderSystem;
class Texture2D;

class TextureManager {
public:
    // Load flags.
    static constexpr uint32_t MergeOpacity = 1;
    static constexpr uint32_t MipMaps = 2;

    TextureManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config,
                   RenderSystem* renderSystem);
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Never fails: a picture that cannot be read gives the yellow and black
    // checkerboard under the requested key, so later requests share it.
    uint32_t Load(const std::string& diffuseName, const std::string& opacityName, uint32_t flags);
    // Drops one reference; the texture is deleted at zero. The handle must be live.
    void Release(uint32_t handle);
    bool Find(const std::string& key, uint32_t& handle) const;
    uint32_t AddTexture(Texture2D* texture);
    // Bytes of every live texture.
    uint32_t GetUsedVideoMemorySize() const;
    Texture2D* GetTexture(uint32_t handle) const { return textures.At(handle); }

    // "diffuse_" + path (+ "_plus_opacity_" + path) (+ "_with_mip_mapping"),
    // paths lower-cased and placed under "data\textures\" unless they name it.
    static std::string MakeKey(const std::string& diffuseName, const std::string& opacityName, uint32_t flags);
    static std::string TexturePath(const std::string& name);
    // Reads the diffuse picture (the checkerboard when it cannot be read)
    // and merges the opacity picture's values into its alpha when the flags
    // ask; with warn, pictures of the wrong size or depth are logged. False
    // when a file could not be read.
    bool ReadPicture(const std::string& diffusePath, const std::string& opacityPath, uint32_t flags, bool warn,
                     Image& diffuse);

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    Config* config;
    RenderSystem* renderSystem;
    // Handles are the table's slot indices.
    SlotTable<Texture2D> textures;
};

} // namespace VantorEngine
