#pragma once
// Turns level sources into the game's files: one map per level and the
// value and keyframe index tables that every map shares. Equal values and
// quaternions are stored once; each level's position and rotation records
// follow one another in the keyframe index tables.
#include "tools/contentkit/levels/LevelChecker.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <map>
#include <string>
#include <vector>

namespace ContentKit {

class LevelCompiler {
public:
    // Adds one level and returns its map. Throws LevelSourceError for a
    // block resting on an unknown name or a path or turn whose length is not
    // the level's frames, and, with the block types given, for a bonus on a
    // brick whose type has no bonus flag: such a brick never drops it.
    LevelMapData Add(const LevelSource& source);

    const LevelTables& Tables() const { return tables; }

    // Instance texture of a block that names none, by its type name.
    std::map<std::string, std::string> defaultTextures;
    // The block types the levels use (none: the bonuses are not checked).
    const std::vector<BlockTypeData>* types = nullptr;
    // Whether a bonus on a brick type without the bonus flag is refused here;
    // the level checker reports it in any case.
    bool refuseBonusWithoutFlag = LayoutFaultsStopTheBuild;

private:
    uint16_t Value(std::vector<float>& values, std::map<float, uint16_t>& known, float value);
    uint16_t QuaternionIndex(float degrees);

    LevelTables tables;
    std::map<float, uint16_t> knownPositions;
    std::map<float, uint16_t> knownRotations;
    std::map<std::vector<uint16_t>, uint16_t> knownQuaternions;
};

} // namespace ContentKit
