#pragma once
// The walls of the playfield, read from "data\fields\<name>" for one level:
// each wall's local and world box with its transform, and one box around the
// whole field that the balls, bullets and plankton keep to.
#include "game/playfield/FieldFile.h"

#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
}

namespace Corvalid {

class GameField {
public:
    // Throws Error("") after logging why the field could not be read.
    GameField(VantorEngine::Engine* engine, const std::string& fieldFile);
    virtual ~GameField();
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    static std::string FilePath(const std::string& fieldFile);

    std::vector<FieldWall> walls;
    VantorEngine::BoundingBox bounds;
};

} // namespace Corvalid
