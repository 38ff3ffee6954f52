#pragma once
// The device-independent part of a texture: its key in the texture manager,
// its reference count, the bytes it counts and the size of its top level.
#include <cstdint>
#include <functional>
#include <string>

namespace VantorEngine {

class Config;
class Image;
class Log;
class MemoryManager;
struct EngineVariables;

class Texture2D {
public:
    // Mip maps are kept only when requested and r_use_mip_mapping is on now.
    Texture2D(Log* log, MemoryManager* memoryManager, Config* config, const std::string& key, bool mipMapRequest);
    virtual ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Reads the texture's picture again, as it was read when the texture was
    // made, into the image.
    using PictureReader = std::function<void(Image& picture)>;
    // Given for a texture read from files: its pixels then need not stay in
    // memory once the device has them, since the files give them again.
    // A texture made in memory has none.
    virtual void SetPictureReader(PictureReader reader) { pictureReader = std::move(reader); }

    PictureReader pictureReader;

    Log* log;
    MemoryManager* memoryManager;
    Config* config;
    EngineVariables* engineVariables;
    std::string key;
    int32_t referenceCount = 1;
    // Bytes of every level at the source's bytes per pixel.
    uint32_t size = 0;
    bool mipMapped;
    uint32_t width = 0;
    uint32_t height = 0;
};

} // namespace VantorEngine
