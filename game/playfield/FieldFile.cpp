/*
 * Loads a playfield's walls from a file and derives the boxes the game uses. Read checks the size,
 * refits each wall's box into world space, asks EnclosesField whether the sides are closed, and
 * only then sets the bounds from the union of the walls. On failure the wall list is left empty
 * and the error goes on to the caller.
 */
#include "game/playfield/FieldFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

namespace Corvalid {

using VantorEngine::BoundingBox;
using VantorEngine::FileError;
using VantorEngine::Vector3;

namespace {

BoundingBox Union(const std::vector<FieldWall>& walls)
{
    std::vector<BoundingBox> boxes;
    for (const FieldWall& wall : walls)
        boxes.push_back(wall.world);
    BoundingBox all;
    all.FitBoxes(static_cast<int>(boxes.size()), boxes.data());
    return all;
}

} // namespace

bool FieldFile::EnclosesField(const std::vector<FieldWall>& walls)
{
    if (walls.empty())
        return false;
    const BoundingBox all = Union(walls);
    // One wall may serve two sides: a box wholly left of and wholly beyond the centre sets both
    // left and top. The near side is not required.
    bool left = false, right = false, top = false;
    for (const FieldWall& wall : walls) {
        left = left || wall.world.worldMax.x < all.centre.x;
        right = right || wall.world.worldMin.x > all.centre.x;
        top = top || wall.world.worldMin.y > all.centre.y;
    }
    return left && right && top;
}

void FieldFile::Read(VantorEngine::FileManager* fileManager, const std::string& path)
{
    GameTools::CheckedFile checked(fileManager, "CVFLD", Version);
    walls.clear();
    try {
        checked.Open(0, path);
        VantorEngine::FileBinary& file = *checked.File();
        uint32_t count = 0;
        file.Read(4, &count);
        // A wall takes 88 bytes, 24 for two corners and 64 for the matrix, so two walls need
        // exactly 176 remaining bytes. The 64-bit product cannot wrap, which keeps a huge count
        // from reaching resize.
        if (count == 0 || uint64_t(count) * 88 != uint64_t(file.size - file.position))
            throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: walls do not match the file size");
        walls.resize(count);
        for (FieldWall& wall : walls) {
            float corners[6];
            file.Read(24, corners);
            wall.local.Set(Vector3(corners[0], corners[1], corners[2]), Vector3(corners[3], corners[4], corners[5]));
            file.Read(64, wall.transform.m);
            wall.world = wall.local;
            // The copied local box gets the transform before Update refits it; worldMin and
            // worldMax are read from the result.
            wall.world.transform = wall.transform;
            wall.world.Update(true);
        }
        checked.Close();
    } catch (...) {
        checked.Close();
        walls.clear();
        throw;
    }
    // Without these walls the ball bounds would be empty and balls would
    // leave the field.
    if (!EnclosesField(walls)) {
        walls.clear();
        throw FileError("Incorrect \"" + platform::ToShownPath(path) +
                        "\" file: the field needs its left, right and top walls");
    }
    const BoundingBox all = Union(walls);
    bounds.Set(Vector3(all.worldMin.x, all.worldMin.y - 20.0f, -1000.0f),
               Vector3(all.worldMax.x, all.worldMax.y, 1000.0f));
}

} // namespace Corvalid
