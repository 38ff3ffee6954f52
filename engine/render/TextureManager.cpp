/*
 * Loads pictures into textures and shares them by a key built from paths and flags. Load returns
 * the handle of a live texture with the same key, or reads the files, has the render system make
 * the texture and stores it in the slot table. Textures whose files were all read also get a
 * reader that calls ReadPicture again on demand. Every successful Load adds one reference, which
 * the caller gives back with Release.
 */
#include "engine/render/TextureManager.h"

#include "engine/core/Log.h"
#include "engine/core/ScalarHelpers.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "platform/folders/HostPath.h"

namespace VantorEngine {

namespace {

// Has to stay lower case, because TexturePath searches for it in a lowered name.
const char* const TextureFolder = "data\\textures";

// Only logs; the picture is used whatever its size.
void WarnUnlessPowerOfTwo(Log* log, const Image& image, const std::string& name)
{
    if (!IsPowerOfTwo(static_cast<int>(image.width)) || !IsPowerOfTwo(static_cast<int>(image.height)))
        log->Warning("Texture Manager: \"" + platform::ToShownPath(name) + "\" image size should be power of two");
}

} // namespace

TextureManager::TextureManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config,
                               RenderSystem* renderSystem)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), config(config), renderSystem(renderSystem)
{}

// Textures go whatever their reference count, and the render system must still exist. Taking the
// front entry until none is left avoids iterating over a list that Remove changes.
TextureManager::~TextureManager()
{
    // In creation order, each through the render system that made it.
    while (!textures.liveIndices.empty())
        renderSystem->DestroyTexture(textures.Remove(textures.liveIndices.front()));
}

// "Wall.bmp" becomes "data\textures\wall.bmp", while "Data\Textures\Wall.bmp" is only lowered. The
// folder may stand anywhere in the name, so full paths pass through as well.
std::string TextureManager::TexturePath(const std::string& name)
{
    const std::string lower = ToLowerCopy(name);
    if (lower.find(TextureFolder) != std::string::npos)
        return lower;
    return std::string(TextureFolder) + "\\" + lower;
}

std::string TextureManager::MakeKey(const std::string& diffuseName, const std::string& opacityName, uint32_t flags)
{
    std::string key = "diffuse_" + TexturePath(diffuseName);
    // Without the flag the opacity name has no part in the key, so requests that differ only in
    // that name share one texture.
    if (flags & MergeOpacity)
        key += "_plus_opacity_" + TexturePath(opacityName);
    if (flags & MipMaps)
        key += "_with_mip_mapping";
    return key;
}

uint32_t TextureManager::Load(const std::string& diffuseName, const std::string& opacityName, uint32_t flags)
{
    const std::string diffusePath = TexturePath(diffuseName);
    const std::string opacityPath = TexturePath(opacityName);
    const std::string key = MakeKey(diffuseName, opacityName, flags);

    uint32_t handle = 0;
    if (Find(key, handle)) {
        // A texture starts with a count of 1 for its first request, so only later requests add to
        // it.
        ++textures.At(handle)->referenceCount;
        return handle;
    }

    Image diffuse;
    const bool read = ReadPicture(diffusePath, opacityPath, flags, true, diffuse);
    Texture2D* texture = renderSystem->CreateTexture(key, &diffuse, (flags & MipMaps) != 0);
    // CreateTexture must have taken what it needs by the time it returns, since the pixels go
    // here.
    diffuse.Free();
    // The files give the pixels again when the device needs them, so the
    // texture keeps none of its own; one whose files could not all be read
    // keeps them rather than failing again after every loss.
    if (read)
        texture->SetPictureReader([this, diffusePath, opacityPath, flags](Image& picture) {
            // The paths and flags are captured by value because they outlive this call; the
            // manager is captured by pointer and must outlive the reader. Warnings are off so that
            // they are not logged again at each reread.
            ReadPicture(diffusePath, opacityPath, flags, false, picture);
        });
    return AddTexture(texture);
}

// A false result still leaves a picture to use: the default one for a missing diffuse file, or the
// diffuse without a merge for a missing opacity file.
bool TextureManager::ReadPicture(const std::string& diffusePath, const std::string& opacityPath, uint32_t flags,
                                 bool warn, Image& diffuse)
{
    bool read = true;
    if (!diffuse.Load(fileManager, log, memoryManager, diffusePath)) {
        diffuse.CreateDefault(log, memoryManager);
        read = false;
    } else if (warn)
        WarnUnlessPowerOfTwo(log, diffuse, diffusePath);

    if (flags & MergeOpacity) {
        Image opacity;
        if (opacityPath == diffusePath) {
            // One file serves as both pictures, so it is not read twice.
            opacity.Copy(diffuse, true);
        } else {
            if (warn && diffuse.bitsPerPixel != 24)
                log->Warning("Texture Manager: \"" + platform::ToShownPath(diffusePath) +
                             "\" image color depth should be 24 bit");
            if (!opacity.Load(fileManager, log, memoryManager, opacityPath)) {
                read = false;
            } else if (warn) {
                WarnUnlessPowerOfTwo(log, opacity, opacityPath);
                if (opacity.width != diffuse.width || opacity.height != diffuse.height)
                    log->Warning("Texture Manager: \"" + platform::ToShownPath(opacityPath) +
                                 "\" image size should be the same as \"" + platform::ToShownPath(diffusePath) + "\"");
            }
        }
        // An opacity picture left empty is skipped instead of merged.
        if (!opacity.empty) {
            opacity.SetAlphaFromImage(diffuse);
            opacity.Free();
        }
    }
    return read;
}

void TextureManager::Release(uint32_t handle)
{
    // With two references the first call leaves 1 and keeps the texture. After the last one the
    // handle is dead and its slot may be given to another texture.
    if (--textures.At(handle)->referenceCount > 0)
        return;
    renderSystem->DestroyTexture(textures.Remove(handle));
}

// Compares keys exactly, so pass one made by MakeKey. It adds no reference, and handle is left
// untouched when nothing matches.
bool TextureManager::Find(const std::string& key, uint32_t& handle) const
{
    for (uint32_t live : textures.liveIndices) {
        if (textures.At(live)->key == key) {
            handle = live;
            return true;
        }
    }
    return false;
}

// Takes the texture with the count it already has and does not look for a duplicate key.
uint32_t TextureManager::AddTexture(Texture2D* texture)
{
    return textures.Insert(texture);
}

uint32_t TextureManager::GetUsedVideoMemorySize() const
{
    uint32_t total = 0;
    // A shared texture counts once, however many references it has.
    textures.ForEach([&total](const Texture2D* texture) { total += texture->size; });
    return total;
}

} // namespace VantorEngine
