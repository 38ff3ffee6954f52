/*
 * Turns parsed level sources into level maps whose animation lives in number tables shared by
 * successive Add calls. Add builds a level's blocks, strings and stacking links, and sends its
 * coordinates and angles through Value and QuaternionIndex, which return the index of an equal
 * earlier entry or append a new one. The tables are only appended to here, so indices and bases
 * given to earlier levels stay valid. Input that cannot be compiled throws LevelSourceError.
 */
#include "tools/contentkit/levels/LevelCompiler.h"

#include <cmath>

namespace ContentKit {

uint16_t LevelCompiler::Value(std::vector<float>& values, std::map<float, uint16_t>& known, float value)
{
    const auto found = known.find(value);
    if (found != known.end())
        return found->second;
    // Tested before the push, so the highest index handed out is 65534 and the cast to 16 bits
    // loses nothing.
    if (values.size() >= 65535)
        throw LevelSourceError("the levels use more than 65535 different values");
    values.push_back(value);
    known[value] = static_cast<uint16_t>(values.size() - 1);
    return known[value];
}

uint16_t LevelCompiler::QuaternionIndex(float degrees)
{
    // Half the angle, in radians: 90 degrees gives 0.785, whose sine and cosine are both about
    // 0.707. With x and y zero, the turn is about the z axis.
    const double half = degrees * 3.14159265358979323846 / 360.0;
    const std::vector<uint16_t> q = {Value(tables.rotations, knownRotations, 0.0f),
                                     Value(tables.rotations, knownRotations, 0.0f),
                                     Value(tables.rotations, knownRotations, static_cast<float>(std::sin(half))),
                                     Value(tables.rotations, knownRotations, static_cast<float>(std::cos(half)))};
    const auto found = knownQuaternions.find(q);
    if (found != knownQuaternions.end())
        return found->second;
    tables.quaternions.push_back(q);
    knownQuaternions[q] = static_cast<uint16_t>(tables.quaternions.size() - 1);
    return knownQuaternions[q];
}

LevelMapData LevelCompiler::Add(const LevelSource& source)
{
    LevelMapData map;
    map.frames = source.frames;
    map.keyframesPerSecond = source.speed;
    // String 0 is the empty string: no texture.
    map.strings.push_back("");
    std::map<std::string, int32_t> stringIndex{{"", 0}};
    const auto text = [&](const std::string& value) {
        const auto found = stringIndex.find(value);
        if (found != stringIndex.end())
            return found->second;
        map.strings.push_back(value);
        return stringIndex[value] = static_cast<int32_t>(map.strings.size() - 1);
    };

    std::map<std::string, uint16_t> named;
    // Collected before any block is compiled, so a block may rest on one that comes later in the
    // source. If a name repeats, the last block wins.
    for (size_t i = 0; i < source.blocks.size(); ++i)
        if (!source.blocks[i].name.empty())
            named[source.blocks[i].name] = static_cast<uint16_t>(i);

    const size_t frames = source.frames;
    // Held back until every block has compiled: a level's positions must lie together ahead of its
    // rotations, and a throw then leaves animationIndices untouched.
    std::vector<uint16_t> positionRecords, rotationRecords;
    for (size_t i = 0; i < source.blocks.size(); ++i) {
        const SourceBlock& block = source.blocks[i];
        const std::string where = source.file + ":" + std::to_string(block.line) + ": ";
        // An empty path or turn is allowed; otherwise the record loop below reads one entry for
        // every frame.
        if (!block.path.empty() && block.path.size() != frames)
            throw LevelSourceError(where + "the path has " + std::to_string(block.path.size()) + " points, the level " +
                                   std::to_string(frames) + " frames");
        if (!block.turn.empty() && block.turn.size() != frames)
            throw LevelSourceError(where + "the turn has " + std::to_string(block.turn.size()) + " angles, the level " +
                                   std::to_string(frames) + " frames");
        if (types && refuseBonusWithoutFlag && block.bonus >= 0) {
            const std::vector<const BlockTypeData*> matches = LevelChecker::Matches(block.type, *types);
            if (!matches.empty() && matches.front()->kind == 0 && !matches.front()->bonusRequired)
                throw LevelSourceError(where + "a bonus on \"" + block.type +
                                       "\", a brick type without the bonus flag, is never dropped");
        }
        MapBlock out;
        out.typeName = block.type;
        // Bonus 3 sets 0x0010 and channel 1 sets 0x1000. The bits stay apart only for bonuses 0 to
        // 9 and channels 0 to 3.
        out.flags = (block.fixed ? 0x0001 : 0) | (block.bonus >= 0 ? 0x0002 << block.bonus : 0) |
                    (block.channel >= 0 ? 0x0800 << block.channel : 0) | (block.open ? 0x8000 : 0);
        const auto fallback = defaultTextures.find(block.type);
        out.textureIndex =
            text(block.texture.empty() && fallback != defaultTextures.end() ? fallback->second : block.texture);
        out.opacityIndex = text(block.opacity);
        // The game turns a block about the field's origin before it moves it
        // along its path, so a turning block is placed at the origin and its
        // path carries it to its place: it then turns where it stands.
        const bool turns = !block.turn.empty();
        // A turning block at (80, 20, 0) with path point (5, 0, 0) gets position zero and the
        // record (85, 20, 0).
        out.position = turns ? std::array<float, 3>{} : block.position;
        for (const std::string& support : block.on) {
            const auto found = named.find(support);
            if (found == named.end())
                throw LevelSourceError(where + "no block is named \"" + support + "\"");
            out.below.push_back(found->second);
        }
        map.blocks.push_back(out);
        // A still block writes its records too, so each block fills exactly 3 position indices and
        // 1 rotation index per frame.
        for (size_t k = 0; k < frames; ++k) {
            std::array<float, 3> point = block.path.empty() ? std::array<float, 3>{} : block.path[k];
            if (turns)
                for (size_t axis = 0; axis < 3; ++axis)
                    point[axis] += block.position[axis];
            for (float value : point)
                positionRecords.push_back(Value(tables.positions, knownPositions, value));
            rotationRecords.push_back(QuaternionIndex(block.turn.empty() ? 0.0f : block.turn[k]));
        }
    }
    // The blocks resting on each block, from the supports each one names.
    for (size_t i = 0; i < map.blocks.size(); ++i)
        for (uint16_t below : map.blocks[i].below)
            map.blocks[below].above.push_back(static_cast<uint16_t>(i));

    // Each index advances the base by 2. For 2 blocks and 10 frames on an empty table, posBase is
    // 13 and, after 60 position indices, rotBase is 133.
    map.posBase = static_cast<uint32_t>(13 + 2 * tables.animationIndices.size());
    tables.animationIndices.insert(tables.animationIndices.end(), positionRecords.begin(), positionRecords.end());
    map.rotBase = static_cast<uint32_t>(13 + 2 * tables.animationIndices.size());
    tables.animationIndices.insert(tables.animationIndices.end(), rotationRecords.begin(), rotationRecords.end());
    return map;
}

} // namespace ContentKit
