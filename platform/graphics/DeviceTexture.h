#pragma once
// A texture of the graphics device: a chain of mip levels kept in system
// memory, uploaded to OpenGL on the main thread the first time a draw uses it.
//
// Any thread may create a texture, fill its levels and delete it: the OpenGL
// context belongs to the main thread, so another thread only prepares memory.
// After a device reset or a recovery from loss every texture is marked for upload
// again; its levels stay, or come again from the level source when the owner
// keeps the pixels itself (then the texture holds no copy between uploads).
#include "platform/graphics/SamplerState.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class DeviceTexture {
public:
    // Level k measures max(1, width >> k) x max(1, height >> k).
    // levelCount is at least 1 and at most a full chain down to 1 x 1.
    DeviceTexture(uint32_t width, uint32_t height, uint32_t levelCount, bool alpha);
    ~DeviceTexture();
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    uint32_t LevelCount() const { return static_cast<uint32_t>(levels.size()); }
    bool HasAlpha() const { return alpha; }
    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;

    // Copies one level's pixels: rows bottom row first (row 0 lies at v = 0),
    // channels red, green, blue and, with 4 bytes per pixel, alpha (3-byte
    // pixels are opaque). False for a level or pixel size out of range.
    bool SetLevel(uint32_t level, const uint8_t* pixels, uint32_t bytesPerPixel);

    // The next use uploads the levels again.
    void MarkForUpload();

    // Where a level's pixels can be read again, in SetLevel's layout, with
    // its bytes per pixel (3 or 4); null when the level is not there. The
    // owner keeps those pixels unchanged while the texture lives.
    using LevelSource = std::function<const uint8_t*(uint32_t level, uint32_t& bytesPerPixel)>;
    // From now on every upload reads the levels from the source, and the
    // texture drops its own copy once the levels are uploaded: the pixels
    // are then held once in system memory, by the owner, and not twice.
    void SetLevelSource(LevelSource source);

private:
    friend class GraphicsDevice;
    friend class TextureLedger;
    friend class TextureStages;

    // The OpenGL part, touched only by the device on the main thread.
    struct Upload {
        unsigned name = 0;    // OpenGL texture name; 0 when not uploaded
        uint64_t context = 0; // the context the name belongs to
        // The texture's own sampling, used where stages have no sampler objects.
        SamplerState sampling;
    };

    uint32_t width;
    uint32_t height;
    bool alpha;
    // RGBA, 4 bytes per texel, per level; a level is empty once uploaded
    // when a level source can give it again.
    std::vector<std::vector<uint8_t>> levels;
    LevelSource source;

    // Copies pixels of 3 or 4 bytes into one level as RGBA.
    void CopyLevel(uint32_t level, const uint8_t* pixels, uint32_t bytesPerPixel, std::vector<uint8_t>& target) const;

    std::mutex mutex; // guards levels, dirty and upload
    bool dirty = true;
    Upload upload;
};

} // namespace platform
