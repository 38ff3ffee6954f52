#include "game/playfield/BlockDescription.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"
#include "game/playfield/DataName.h"

#include <memory>

namespace Corvalid {

using VantorEngine::FileError;
using VantorEngine::FileTextual;

namespace {

std::string Word(FileTextual& file, const std::string& path, bool lower)
{
    std::string word;
    if (!file.ReadToken(word))
        throw FileError("Incorrect \"" + path + "\" file: a word is missing");
    DataName::Check(word, path);
    if (lower)
        VantorEngine::ToLower(word);
    return word;
}

int32_t Bounded(int32_t value, int32_t low, int32_t high, const char* what, const std::string& path)
{
    if (value < low || value > high)
        throw FileError("Incorrect \"" + path + "\" file: " + what + " " + std::to_string(value) + " outside " +
                        std::to_string(low) + " .. " + std::to_string(high));
    return value;
}

} // namespace

std::string BlockDescription::KindFolder(int32_t kind)
{
    static const char* const folders[KindCount] = {"bricks",      "ball_keepers", "teleports", "rocket_blocks",
                                                   "rail_blocks", "mine_blocks",  "chests"};
    return kind >= 0 && kind < KindCount ? folders[kind] : "";
}

std::string BlockDescription::FilePath(BlockKind blockKind, const std::string& typeName)
{
    return "data\\blocks\\" + KindFolder(blockKind) + "\\" + typeName + ".ini";
}

void BlockDescription::Load(VantorEngine::FileManager* fileManager, const std::string& typeName, BlockKind blockKind,
                            bool fragmentsSwitch)
{
    name = typeName;
    kind = blockKind;
    const std::string path = FilePath(blockKind, typeName);
    std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
    Read(*file, path, fragmentsSwitch);
}

void BlockDescription::Read(FileTextual& file, const std::string& path, bool fragmentsSwitch)
{
    modelFolder = Word(file, path, false);
    textureFolder = Word(file, path, false);
    packTextures = file.ReadInt() != 0;
    model = Word(file, path, true);
    textureFrames = file.ReadInt();
    textureSpeed = file.ReadFloat();
    shadowTexture = Word(file, path, false);
    shadowOpacity = Word(file, path, false);
    innerModel = Word(file, path, true);
    fragments = file.ReadInt() != 0;
    fragmentCount = Bounded(file.ReadInt(), 0, MaxFragmentCount, "fragment count", path);
    if (!fragmentsSwitch) {
        fragments = false;
        fragmentCount = 0;
    }
    const int32_t systems = Bounded(file.ReadInt(), 0, MaxParticleSystems, "particle systems count", path);
    particleSystems.clear();
    for (int32_t i = 0; i < systems; ++i)
        particleSystems.push_back(Word(file, path, true));
    const auto readExtraModel = [&]() {
        extraModel.model = Word(file, path, true);
        extraModel.texture = Word(file, path, true);
        extraModel.opacity = Word(file, path, true);
    };
    switch (kind) {
    case KindBrick:
        hitPoints = Bounded(file.ReadInt(), 0, 1000000, "hit points", path);
        invisible = file.ReadInt() != 0;
        explosive = file.ReadInt() != 0;
        bonusRequired = file.ReadInt() != 0;
        break;
    case KindBallKeeper:
    case KindTeleport:
        value = file.ReadInt();
        break;
    case KindMineBlock:
        readExtraModel();
        break;
    case KindChest:
        for (int32_t& chestValue : chestValues)
            chestValue = file.ReadInt();
        readExtraModel();
        break;
    default:
        break;
    }
}

} // namespace Corvalid
