#pragma once
// Checks a compiled level against what the game refuses or no player could
// finish, and says why with one line per fault. Errors: fewer than 2 frames,
// indices outside their tables, unknown block types, more blocks than the
// collision ids allow, a teleport inlet without an outlet on its channel, a
// field without its left, right and top walls, no block that must be
// destroyed, a bonus-required brick without a bonus, names that could leave
// the data folder, a cycle in the stacking links, numbers that are not
// finite, and blocks that could put more triangles within one ball's sweep
// than the collision world holds. Faults of the layout, found with the
// blocks' shapes: blocks whose boxes overlap (beyond a small tolerance,
// except a block resting on the one below it), a teleport outlet without a
// ball's diameter of room around it, a block that must be destroyed whose
// centre lies outside the walls shrunk by a ball's radius or that teleport
// inlets shut in with no gap a ball fits through, a brick resting on a
// teleport or a ball keeper, a block whose path leaves the field, a bonus on
// a brick type without the bonus flag (the brick never drops it), a teleport
// outlet below the ball-loss line and a block that stands or whose path
// reaches below it; with the bat's measure, side walls that leave part of
// its reach open at its line. A type name that matches more than one block
// type is only warned about: the game takes the first.
//
// The limits are the game's own: its map reader's block count and stacking
// rule, and its reckoning of the collision load.
#include "engine/core/Vector3.h"
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/FieldWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ContentKit {

// Whether the faults of a level's layout stop the build as the errors do:
// every level of the data set is laid out to pass them.
constexpr bool LayoutFaultsStopTheBuild = true;

struct LevelCheckResult {
    std::vector<std::string> errors;
    std::vector<std::string> layoutFaults;
    std::vector<std::string> warnings;
    // Nothing that stops the build.
    bool Passed() const { return errors.empty() && (!LayoutFaultsStopTheBuild || layoutFaults.empty()); }
    // No fault at all.
    bool Sound() const { return errors.empty() && layoutFaults.empty(); }
    // Every fault, errors first.
    std::vector<std::string> Faults() const;
};

// A block type's shape as the game sees it: its model's box, and the
// triangles it puts into the collision world.
struct BlockShape {
    VantorEngine::Vector3 min;
    VantorEngine::Vector3 max;
    int32_t triangles = 8;
};

// What the layout rules measure with: the block types' shapes by type name
// (types without one are left out of those rules) and the radius of the
// largest ball.
struct LevelCheckWorld {
    std::map<std::string, BlockShape> shapes;
    float ballRadius = 0.0f;
    // The bat body's half width h: the bat's centre travels from 3h to
    // 160 - 3h of the field's width, along its line. 0 leaves the bat out.
    float batHalfWidth = 0.0f;
    // Half the length of the bat's head at its normal width: the head's ends
    // go that far beyond the centre's reach.
    float batHeadHalfLength = 0.0f;
};

class LevelChecker {
public:
    // Overlaps up to this depth count as blocks that touch.
    static constexpr float OverlapTolerance = 0.05f;

    // types: every block type of the data set, in any order.
    static LevelCheckResult Check(const LevelMapData& map, const LevelTables& tables,
                                  const std::vector<BlockTypeData>& types, const std::vector<FieldWallData>& field,
                                  const LevelCheckWorld& world = {});

    // The types whose names occur in the instance name, in the game's order
    // (kinds 0 .. 6, names ascending within a kind); the first is the one used.
    static std::vector<const BlockTypeData*> Matches(const std::string& typeName,
                                                     const std::vector<BlockTypeData>& types);
    static bool FieldEncloses(const std::vector<FieldWallData>& field);
    // Why the field's side walls, found as the balls find them, leave part of
    // the bat's reach open at the bat's line (its centre's travel and its
    // head's ends beyond it), so that the bat would stand in or beyond a
    // wall; empty when they enclose it.
    static std::string BatReachFault(const std::vector<FieldWallData>& field, float batHalfWidth,
                                     float headHalfLength);
    static bool SafeName(const std::string& name);
};

} // namespace ContentKit
