#include "engine/render/Texture2D_D3D7.h"

#include "engine/core/EngineVariables.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem_D3D7.h"

#include <algorithm>

namespace VantorEngine {

Texture2D_D3D7::Texture2D_D3D7(const std::string& key, Config* config, Log* log, MemoryManager* memoryManager,
                               RenderSystem_D3D7* renderSystem, Image* image, bool mipMapRequest)
    : Texture2D(log, memoryManager, config, key, mipMapRequest), renderSystem(renderSystem)
{
    CreateSurface(image);
}

Texture2D_D3D7::~Texture2D_D3D7()
{
    ReleaseSurface();
    for (Image* level : levels)
        delete level;
    levels.clear();
}

uint32_t Texture2D_D3D7::NearestPowerOfTwo(uint32_t n, uint32_t limit)
{
    uint32_t power = 1;
    while (power < n && power < (1u << 31))
        power <<= 1;
    if (power > 1 && n - power / 2 < power - n)
        power /= 2;
    if (limit > 0)
        while (power > limit)
            power /= 2;
    return power;
}

void Texture2D_D3D7::CreateSurface(Image* image)
{
    if (surface)
        return;
    Image reread;
    if (!image && levels.empty() && pictureReader) {
        pictureReader(reread);
        image = &reread;
    }
    const Image* source = image ? image : (levels.empty() ? nullptr : levels[0]);
    if (!source || source->empty)
        return;
    size = 0;
    width = NearestPowerOfTwo(source->width, renderSystem->maxTextureWidth);
    height = NearestPowerOfTwo(source->height, renderSystem->maxTextureHeight);
    // Grey pictures become colour; colour stays, with its alpha when it has one.
    const uint32_t depth = source->bitsPerPixel == 8 ? 24 : source->bitsPerPixel;
    const uint32_t bytesPerPixel = depth / 8;

    uint32_t levelCount = 1;
    if (mipMapped)
        for (uint32_t side = std::max(width, height); side > 1; side >>= 1)
            ++levelCount;

    BuildLevels(*source, depth, levelCount);
    surface = std::make_unique<platform::DeviceTexture>(width, height, levelCount, depth == 32);

    uint32_t levelWidth = width, levelHeight = height;
    for (uint32_t k = 0; k < levelCount; ++k) {
        if (!surface->SetLevel(k, levels[k]->pixels, levels[k]->BytesPerPixel()))
            log->Error("Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to fill texture level " +
                       std::to_string(k));
        size += bytesPerPixel * levelWidth * levelHeight;
        levelWidth = std::max<uint32_t>(levelWidth / 2, 1);
        levelHeight = std::max<uint32_t>(levelHeight / 2, 1);
    }
    // The levels are what the device uploads again after a reset or a loss,
    // so it drops its own copy of the pixels once they are uploaded. The
    // levels stay unchanged until the surface is released; when they were
    // dropped, the picture is read again for the upload, and the render
    // system drops them once more after the frame.
    platform::DeviceTexture* device = surface.get();
    surface->SetLevelSource([this, device](uint32_t level, uint32_t& levelBytesPerPixel) -> const uint8_t* {
        if (levels.empty() && RestoreLevels())
            renderSystem->ForgetLevelsAfterFrame(this);
        if (level >= levels.size() || levels[level]->empty || levels[level]->width != device->LevelWidth(level) ||
            levels[level]->height != device->LevelHeight(level))
            return nullptr;
        levelBytesPerPixel = levels[level]->BytesPerPixel();
        return levels[level]->pixels;
    });
    // The device holds the pixels until its first upload.
    ForgetLevels();
}

void Texture2D_D3D7::BuildLevels(const Image& source, uint32_t depth, uint32_t levelCount)
{
    if (levels.empty()) {
        Image* top = new Image;
        top->Resample(source, width, height, Image::Bilinear, false);
        top->ConvertBpp(depth);
        levels.push_back(top);
    }
    uint32_t levelWidth = width, levelHeight = height;
    for (uint32_t k = 1; k < levelCount; ++k) {
        levelWidth = std::max<uint32_t>(levelWidth / 2, 1);
        levelHeight = std::max<uint32_t>(levelHeight / 2, 1);
        if (k < levels.size())
            continue;
        // Each level is the 2 x 2 average of the one above.
        Image* level = new Image;
        level->Resample(*levels[k - 1], levelWidth, levelHeight, Image::BoxAverage, false);
        if (k == 1 && engineVariables->r_show_mip_maps)
            level->Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
        levels.push_back(level);
    }
}

bool Texture2D_D3D7::RestoreLevels()
{
    if (!levels.empty())
        return true;
    if (!pictureReader || !surface)
        return false;
    Image picture;
    pictureReader(picture);
    if (picture.empty)
        return false;
    BuildLevels(picture, picture.bitsPerPixel == 8 ? 24 : picture.bitsPerPixel, surface->LevelCount());
    return true;
}

void Texture2D_D3D7::SetPictureReader(PictureReader reader)
{
    Texture2D::SetPictureReader(std::move(reader));
    ForgetLevels();
}

void Texture2D_D3D7::ForgetLevels()
{
    if (!pictureReader)
        return;
    for (Image* level : levels)
        delete level;
    levels.clear();
}

void Texture2D_D3D7::ReleaseSurface()
{
    surface.reset();
}

} // namespace VantorEngine
