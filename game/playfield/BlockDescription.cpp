/*
 * Parses a block type's description word by word into the record's fields. Load sets the name and
 * kind, opens the file and hands it to Read, which takes a common run of words and then a tail
 * chosen by the kind. Position alone gives a word its meaning, so the order of the reads is the
 * file format. The helpers turn a missing, malformed or out-of-range word into a FileError naming
 * the file, and the first such error ends the parse.
 */
#include "game/playfield/BlockDescription.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"
#include "game/playfield/DataName.h"
#include "platform/folders/HostPath.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Corvalid {

using VantorEngine::FileError;
using VantorEngine::FileTextual;

namespace {

// Takes the next word as a name. The check sees the word as written, before any lower-casing,
// because these names later become parts of paths.
std::string Word(FileTextual& file, const std::string& path, bool lower)
{
    std::string word;
    if (!file.ReadToken(word))
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: a word is missing");
    DataName::Check(word, path);
    if (lower)
        VantorEngine::ToLower(word);
    return word;
}

// A number word: a sign, digits and, for a real, a point and an exponent.
bool IsNumber(const std::string& word, bool real)
{
    // The whole word must fit, with at least one digit before any exponent. As a real, "-1.5e3",
    // "5." and ".5" pass while "." and "2e" fail; as an integer, "1.5" fails because the scan
    // stops at the point.
    size_t i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        ++i;
    size_t digits = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        ++digits;
    if (real && i < word.size() && word[i] == '.')
        for (++i; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (real && i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '-' || word[i] == '+'))
            ++i;
        size_t exponent = 0;
        for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == word.size();
}

// A number read where the description must have one: a description cut
// short would otherwise read 0 there and change what its blocks are.
std::string NumberWord(FileTextual& file, const std::string& path, const char* what, bool real)
{
    std::string word;
    if (!file.ReadToken(word))
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: the " + std::string(what) +
                        " is missing");
    if (!IsNumber(word, real))
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: the " + std::string(what) + " \"" +
                        word + "\" is not a number");
    return word;
}

int32_t Integer(FileTextual& file, const std::string& path, const char* what)
{
    const std::string word = NumberWord(file, path, what, false);
    // The value is parsed wider than the result so that 3000000000 is refused instead of wrapping.
    // Longer digit runs saturate at the limits of long long, which the range test also refuses.
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX)
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: the " + std::string(what) + " " +
                        word + " is out of range");
    return static_cast<int32_t>(value);
}

float Real(FileTextual& file, const std::string& path, const char* what)
{
    const float value = VantorEngine::StringToFloat(NumberWord(file, path, what, true));
    // A word can have the shape of a number and still be too large for a float, such as 1e999, so
    // the converted value is tested too.
    if (!std::isfinite(value))
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: the " + std::string(what) +
                        " is not finite");
    return value;
}

// Both ends are allowed. The value is returned unchanged, so a read can be checked inside the
// assignment that stores it.
int32_t Bounded(int32_t value, int32_t low, int32_t high, const char* what, const std::string& path)
{
    if (value < low || value > high)
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: " + what + " " +
                        std::to_string(value) + " outside " + std::to_string(low) + " .. " + std::to_string(high));
    return value;
}

} // namespace

std::string BlockDescription::KindFolder(int32_t kind)
{
    // Indexed by BlockKind, so the order must follow the enum.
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
    // The pointer owns the opened file, so it is released even when Read throws.
    std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
    Read(*file, path, fragmentsSwitch);
}

// The kind must be set before this call, since it selects the tail. Fields are stored as they are
// read, so after an exception the record is partly filled.
void BlockDescription::Read(FileTextual& file, const std::string& path, bool fragmentsSwitch)
{
    modelFolder = Word(file, path, false);
    textureFolder = Word(file, path, false);
    packTextures = Integer(file, path, "pack textures flag") != 0;
    model = Word(file, path, true);
    textureFrames =
        Bounded(Integer(file, path, "texture frames count"), 0, MaxTextureFrames, "texture frames count", path);
    textureSpeed = Real(file, path, "texture speed");
    shadowTexture = Word(file, path, false);
    shadowOpacity = Word(file, path, false);
    innerModel = Word(file, path, true);
    fragments = Integer(file, path, "fragments flag") != 0;
    fragmentCount = Bounded(Integer(file, path, "fragment count"), 0, MaxFragmentCount, "fragment count", path);
    // Applied only after both words were read and checked: skipping them would shift every later
    // word, and a count of 65 is an error even with the switch off.
    if (!fragmentsSwitch) {
        fragments = false;
        fragmentCount = 0;
    }
    const int32_t systems =
        Bounded(Integer(file, path, "particle systems count"), 0, MaxParticleSystems, "particle systems count", path);
    // Without this, reading into the same record again would append to the old list.
    particleSystems.clear();
    for (int32_t i = 0; i < systems; ++i)
        particleSystems.push_back(Word(file, path, true));
    const auto readExtraModel = [&]() {
        extraModel.model = Word(file, path, true);
        extraModel.texture = Word(file, path, true);
        extraModel.opacity = Word(file, path, true);
    };
    // Rocket and rail blocks have no tail and take the default. Fields belonging to other kinds
    // are left as they were.
    switch (kind) {
    case KindBrick:
        hitPoints = Bounded(Integer(file, path, "hit points"), 0, 1000000, "hit points", path);
        invisible = Integer(file, path, "invisible flag") != 0;
        explosive = Integer(file, path, "explosive flag") != 0;
        bonusRequired = Integer(file, path, "bonus-required flag") != 0;
        break;
    case KindBallKeeper:
    case KindTeleport:
        value = Integer(file, path, "value");
        break;
    case KindMineBlock:
        readExtraModel();
        break;
    case KindChest:
        // The opening kind is stored without a range check here; the three counts after it are
        // bounded, so one chest holds at most 3000 treasures.
        chestValues[0] = Integer(file, path, "chest opening kind");
        for (int32_t i = 1; i < 4; ++i)
            chestValues[i] = Bounded(Integer(file, path, "chest treasure count"), 0, MaxChestTreasures,
                                     "chest treasure count", path);
        readExtraModel();
        break;
    default:
        break;
    }
}

} // namespace Corvalid
