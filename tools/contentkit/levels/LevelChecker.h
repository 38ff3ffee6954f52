#pragma once
// Checks a compiled level against what the game refuses or could not play:
// fewer than 2 frames, indices outside their tables, unknown block types,
// more blocks than the collision ids allow, a teleport inlet without an
// outlet on its channel, a field without its left, right and top walls, no
// block that must be destroyed, a bonus-required brick without a bonus, and
// names that could leave the data folder. A type name that matches more than
// one block type is only warned about: the game takes the first.
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/FieldWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <string>
#include <vector>

namespace ContentKit {

struct LevelCheckResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool Passed() const { return errors.empty(); }
};

class LevelChecker {
public:
    static constexpr size_t MaxBlocks = 489;

    // types: every block type of the data set, in any order.
    static LevelCheckResult Check(const LevelMapData& map, const LevelTables& tables,
                                  const std::vector<BlockTypeData>& types, const std::vector<FieldWallData>& field);

    // The types whose names occur in the instance name, in the game's order
    // (kinds 0 .. 6, names ascending within a kind); the first is the one used.
    static std::vector<const BlockTypeData*> Matches(const std::string& typeName,
                                                     const std::vector<BlockTypeData>& types);
    static bool FieldEncloses(const std::vector<FieldWallData>& field);
    static bool SafeName(const std::string& name);
};

} // namespace ContentKit
