/*
 * Turns a block type into the text of its description file and stores it under the folder of its
 * kind. Common lines come first, then lines that depend on the kind. Values are told apart by
 * spaces and position alone, so names are checked before they go in.
 */
#include "tools/contentkit/writers/BlockDescriptionWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"

#include <sstream>
#include <stdexcept>

namespace ContentKit {

namespace {

// An empty name or one with a space would shift the values after it. Returns the argument itself,
// which must outlive the use.
const std::string& Word(const std::string& word)
{
    if (word.empty() || word.find_first_of(" \t\r\n") != std::string::npos)
        throw std::invalid_argument("block description word \"" + word + "\" is empty or holds a space");
    return word;
}

} // namespace

std::string BlockDescriptionWriter::KindFolder(int32_t kind)
{
    static const char* const folders[7] = {"bricks",      "ball_keepers", "teleports", "rocket_blocks",
                                           "rail_blocks", "mine_blocks",  "chests"};
    if (kind < 0 || kind > 6)
        throw std::invalid_argument("block kind outside 0 .. 6");
    return folders[kind];
}

std::string BlockDescriptionWriter::Build(const BlockTypeData& type)
{
    // Called only for its range check, so a bad kind throws before any text is built.
    KindFolder(type.kind);
    std::ostringstream out;
    out << "// " << type.name << "\n";
    out << Word(type.modelFolder) << " " << Word(type.textureFolder) << " " << (type.packTextures ? 1 : 0)
        << " // model folder, texture folder, pack textures\n";
    out << Word(type.model) << " " << type.textureFrames << " " << type.textureSpeed
        << " // model, texture frames, texture speed\n";
    out << Word(type.shadowTexture) << " " << Word(type.shadowOpacity) << " // shadow texture and opacity\n";
    out << Word(type.innerModel) << " // inner model\n";
    out << (type.fragments ? 1 : 0) << " " << type.fragmentCount << " // fragments, fragment count\n";
    // The count comes first and tells how many names follow, as in "2 smoke sparks".
    out << type.particleSystems.size();
    for (const std::string& system : type.particleSystems)
        out << " " << Word(system);
    out << " // particle systems\n";
    const auto extraModel = [&]() {
        out << Word(type.extraModel[0]) << " " << Word(type.extraModel[1]) << " " << Word(type.extraModel[2])
            << " // extra model, texture, opacity\n";
    };
    // Kinds 3 and 4 add nothing to the common lines.
    switch (type.kind) {
    case 0:
        out << type.hitPoints << " " << (type.invisible ? 1 : 0) << " " << (type.explosive ? 1 : 0) << " "
            << (type.bonusRequired ? 1 : 0) << " // hit points, invisible, explosive, bonus required\n";
        break;
    case 1:
    case 2:
        out << type.value << " // value\n";
        break;
    case 5:
        extraModel();
        break;
    case 6:
        out << type.chestValues[0] << " " << type.chestValues[1] << " " << type.chestValues[2] << " "
            << type.chestValues[3] << " // chest values\n";
        extraModel();
        break;
    default:
        break;
    }
    return out.str();
}

bool BlockDescriptionWriter::Write(const std::string& dataRoot, const BlockTypeData& type)
{
    // Bad data throws while the arguments are built, before the disk is touched; false means that
    // the writing failed.
    return WriteFileAtomically(dataRoot + "/blocks/" + KindFolder(type.kind) + "/" + type.name + ".ini", Build(type));
}

} // namespace ContentKit
