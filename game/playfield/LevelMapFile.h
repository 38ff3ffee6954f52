#pragma once
// The level map of the menus, "data\maps\base.mpf" ("CVMPF" version 100): an
// element count, then per element its name (one length byte, zero included)
// and its world matrix (16 float32, row-major, the translation in elements
// 3, 7 and 11). The elements come in map order: the start, the paths of each
// stage, a checkpoint opening every further stage and the finish. A level's
// own map of blocks is LevelMap.
#include "engine/core/Matrix4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GameTools {
class CheckedFile;
}

namespace Corvalid {

enum MapElementKind : int32_t {
    MapElementStart = 0,
    MapElementPath = 1,
    MapElementCheckpoint = 2,
    MapElementFinish = 3,
    // No kind matches the name.
    MapElementUnknown = -1,
};

class LevelMapFile {
public:
    static constexpr const char* Path = "data\\maps\\base.mpf";
    static constexpr const char* Magic = "CVMPF";
    static constexpr int32_t Version = 100;
    // The fewest bytes of a record: an empty name (its length byte and its
    // zero) and the matrix.
    static constexpr uint32_t SmallestRecord = 2 + 64;

    struct Element {
        std::string name;
        VantorEngine::Matrix4 matrix;
        MapElementKind kind = MapElementPath;
        // The level the element stands for: a checkpoint (or the start) is
        // its stage's first level, the finish level 0 of a stage of its own.
        uint32_t stage = 0;
        uint32_t index = 0;
    };

    // The kind from the name: "checkpoint" without "path", else "start",
    // else "finish", else "path"; MapElementUnknown when none matches.
    static MapElementKind KindOf(const std::string& name);

    // Opens `path` through `file` (made for Magic and Version), reads every
    // element and closes the file again. Throws FileError, elements then
    // empty, for a missing file, another format or version, a count beyond
    // the file's bytes, a file that ends early, more than mostElements
    // elements (the thumbnails of the menus picture no more) or an element
    // of no kind.
    void Read(GameTools::CheckedFile& file, const std::string& path, uint32_t mostElements);

    std::vector<Element> elements;
    // The checkpoints and the finish: the stages the map shows.
    uint32_t stageCount = 0;
};

} // namespace Corvalid
