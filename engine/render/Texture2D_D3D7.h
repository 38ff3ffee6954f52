#pragma once
// A texture of the render device. It keeps a system-memory copy of every mip
// level, made once from the picture, and builds the device texture from them:
// at creation, and again whenever the render system had to release it (a lost
// device or a video-mode change). The device texture may be prepared on any
// thread; the device uploads it on the main thread when it is first used, and
// reads the kept levels again for every later upload instead of holding a
// second copy of them.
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

    // The power of two nearest to n (the larger one on a tie), at most limit
    // when limit is not 0.
    static uint32_t NearestPowerOfTwo(uint32_t n, uint32_t limit);

    RenderSystem_D3D7* renderSystem;
    std::unique_ptr<platform::DeviceTexture> surface;
    // Level 0 first, at the texture's size.
    std::vector<Image*> levels;
};

} // namespace VantorEngine
