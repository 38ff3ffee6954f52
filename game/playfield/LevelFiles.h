#pragma once
// Everything a level's blocks are made from, read and checked together: the
// shared value and keyframe tables, the level map, the block database and
// the description of every type the map uses, and each instance's path.
//
// A level that cannot be read is refused as a whole: the cause is logged as
// an error line and Error with an empty message is thrown, which the level's
// owner turns into the level-error window; the program goes on.
#include "game/playfield/BlockDatabase.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/LevelFloats.h"
#include "game/playfield/LevelMap.h"
#include "game/playfield/PathKeyframe.h"

#include <map>
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class LevelFiles {
public:
    static constexpr const char* FloatsPath = "data\\levels\\floats.flt";
    static constexpr const char* AnimationsPath = "data\\levels\\animations.lan";

    LevelFiles(VantorEngine::Log* log, VantorEngine::FileManager* fileManager);

    // Reads the whole level; with fragmentsSwitch off no type breaks into
    // fragments. Throws Error("") after logging the cause.
    void Load(const std::string& mapPath, bool fragmentsSwitch);

    LevelFloats floats;
    LevelMap map;
    BlockDatabase database;
    // Per instance: its database entry and its keyframes.
    std::vector<BlockDatabaseEntry> entries;
    std::vector<std::vector<PathKeyframe>> keyframes;
    // One description per type name used.
    std::map<std::string, BlockDescription> descriptions;

private:
    void Read(const std::string& mapPath, bool fragmentsSwitch);
    void Clear();

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
};

} // namespace Corvalid
