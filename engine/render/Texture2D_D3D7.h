#pragma once
// A texture of the render device. It makes every mip level from the picture
// and builds the device texture from them: at creation, and again whenever
// the render system had to release it (a lost device or a video-mode change).
// The device texture may be prepared on any thread; the device uploads it on
// the main thread when it is first used, and reads the levels again for every
// later upload instead of holding a second copy of them. A texture made in
// memory keeps its levels; one whose picture can be read again from its files
// drops them once the device holds them, and makes them again from the files
// only when the device needs them (after a loss), until the frame is shown.
#include "engine/render/Texture2D.h"

#include "platform/graphics/DeviceTexture.h"

#include <memory>
#include <vector>

namespace VantorEngine {

class Image;
class RenderSystem_D3D7;

class Texture2D_D3D7 : public Texture2D {
public:
    // Made and deleted only by the render system, which lists it.
    Texture2D_D3D7(const std::string& key, Config* config, Log* log, MemoryManager* memoryManager,
                   RenderSystem_D3D7* renderSystem, Image* image, bool mipMapRequest);
    ~Texture2D_D3D7() override;

    // Builds the device texture from the image, or from the kept levels when
    // image is null. Nothing happens while one exists.
    void CreateSurface(Image* image);
    // Drops the device texture; the kept levels stay.
    void ReleaseSurface();
    // Drops the levels now that the device holds them.
    void SetPictureReader(PictureReader reader) override;
    // Drops the levels when the picture can be read again.
    void ForgetLevels();
    // Makes dropped levels again from the picture, for the device texture
    // there is; true when the levels are there.
    bool RestoreLevels();

    // The power of two nearest to n (the larger one on a tie), at most limit
    // when limit is not 0.
    static uint32_t NearestPowerOfTwo(uint32_t n, uint32_t limit);

    RenderSystem_D3D7* renderSystem;
    std::unique_ptr<platform::DeviceTexture> surface;
    // Level 0 first, at the texture's size; empty while the picture reader
    // can make them again.
    std::vector<Image*> levels;

private:
    // Makes the levels missing from levelCount, level 0 from the source.
    void BuildLevels(const Image& source, uint32_t depth, uint32_t levelCount);
};

} // namespace VantorEngine
