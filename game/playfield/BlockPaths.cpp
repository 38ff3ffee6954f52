/*
 * Resolves description names to relative paths under the current detail and texture pack settings.
 * ModelPath and TexturePath probe for the variant of the chosen detail and otherwise return a
 * common path without checking that it exists. PackTexturePath does not probe at all.
 */
#include "game/playfield/BlockPaths.h"

#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "game/playfield/BlockDescription.h"

namespace Corvalid {

// The file manager is kept as a plain pointer and must outlive this object.
BlockPaths::BlockPaths(VantorEngine::FileManager* fileManager, bool geometryDetail, int32_t texturePack)
    : fileManager(fileManager), geometryDetail(geometryDetail), texturePack(texturePack)
{}

std::string BlockPaths::ModelPath(const std::string& modelFolder, const std::string& name) const
{
    const std::string detailed =
        std::string("blocks\\") + (geometryDetail ? "high-poly\\" : "low-poly\\") + modelFolder + "\\" + name;
    // The data folder is added only for the probe; the returned path starts at "blocks".
    if (fileManager->Exists("data\\models\\" + detailed))
        return detailed;
    return "blocks\\common\\" + modelFolder + "\\" + name;
}

std::string BlockPaths::TexturePath(const BlockDescription& description, const std::string& name) const
{
    // Only the comparison is lower-cased, so the path keeps the name's own case.
    if (name.empty() || VantorEngine::ToLowerCopy(name) == "none")
        return "";
    const std::string base = "blocks\\" + description.textureFolder + "\\" + name;
    const std::string detailed = base + (geometryDetail ? "_high.jpg" : "_low.jpg");
    if (fileManager->Exists("data\\textures\\" + detailed))
        return detailed;
    return base + ".jpg";
}

std::string BlockPaths::PackTexturePath(const BlockDescription& description, const std::string& fileName) const
{
    if (description.packTextures)
        return "blocks\\" + description.textureFolder + "\\pack" + std::to_string(texturePack) + "\\" + fileName;
    return "blocks\\" + description.textureFolder + "\\" + fileName;
}

} // namespace Corvalid
