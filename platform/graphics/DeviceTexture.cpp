/*
 * Keeps a texture's mip chain in system memory as RGBA bytes and notes when it has to be uploaded.
 * Construction allocates each level zeroed and then enters the texture in the ledger; destruction
 * takes it out again. Changes to pixels, source and the dirty flag are made under the mutex, and
 * no OpenGL call is made here.
 */
#include "platform/graphics/DeviceTexture.h"

#include "platform/graphics/TextureLedger.h"

#include <algorithm>
#include <cstring>

namespace platform {

DeviceTexture::DeviceTexture(uint32_t textureWidth, uint32_t textureHeight, uint32_t levelCount, bool hasAlpha)
    : width(std::max<uint32_t>(textureWidth, 1)), height(std::max<uint32_t>(textureHeight, 1)), alpha(hasAlpha)
{
    // Halvings down to 1, plus the base level: 256 x 64 gives 9. A levelCount of 0 becomes 1.
    uint32_t fullChain = 1;
    for (uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++fullChain;
    levels.resize(std::clamp<uint32_t>(levelCount, 1, fullChain));
    for (uint32_t level = 0; level < levels.size(); ++level)
        levels[level].assign(size_t(LevelWidth(level)) * LevelHeight(level) * 4, 0);
    TextureLedger::Instance().AddTexture(this);
}

DeviceTexture::~DeviceTexture()
{
    TextureLedger::Instance().RemoveTexture(this);
}

uint32_t DeviceTexture::LevelWidth(uint32_t level) const
{
    // Shifting a 32-bit value by 32 or more is undefined, hence the early 1.
    return level >= 32 ? 1 : std::max<uint32_t>(width >> level, 1);
}

uint32_t DeviceTexture::LevelHeight(uint32_t level) const
{
    return level >= 32 ? 1 : std::max<uint32_t>(height >> level, 1);
}

bool DeviceTexture::SetLevel(uint32_t level, const uint8_t* pixels, uint32_t bytesPerPixel)
{
    if (level >= levels.size() || !pixels || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    CopyLevel(level, pixels, bytesPerPixel, levels[level]);
    dirty = true;
    return true;
}

void DeviceTexture::CopyLevel(uint32_t level, const uint8_t* pixels, uint32_t bytesPerPixel,
                              std::vector<uint8_t>& target) const
{
    const size_t count = size_t(LevelWidth(level)) * LevelHeight(level);
    // pixels must hold count * bytesPerPixel bytes, rows packed without padding. The resize also
    // restores a level emptied after its upload.
    target.resize(count * 4);
    if (bytesPerPixel == 4) {
        std::memcpy(target.data(), pixels, count * 4);
    } else {
        for (size_t i = 0; i < count; ++i) {
            target[i * 4 + 0] = pixels[i * 3 + 0];
            target[i * 4 + 1] = pixels[i * 3 + 1];
            target[i * 4 + 2] = pixels[i * 3 + 2];
            target[i * 4 + 3] = 255;
        }
    }
}

void DeviceTexture::SetLevelSource(LevelSource levelSource)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Leaves dirty as it is, so a new source alone asks for no upload.
    source = std::move(levelSource);
}

void DeviceTexture::MarkForUpload()
{
    std::lock_guard<std::mutex> lock(mutex);
    dirty = true;
}

} // namespace platform
