/*
 * Loads the three tables in one pass and accepts them only if the counts, the values and the
 * quaternion indices all hold. Later users depend on this: LevelAnimations looks up rotation
 * values through a quaternion's indices without testing them again. The file is closed on success
 * and on failure alike.
 */
#include "game/playfield/LevelFloats.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

#include <cmath>

namespace Corvalid {

using VantorEngine::FileError;

namespace {

// Every level takes its paths from these values: one that is not a number
// would leave its blocks nowhere, so the tables are refused whole.
void CheckFinite(const std::vector<float>& values, const char* what, const std::string& path)
{
    // Turns down infinities as well as NaN; an empty table passes.
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i]))
            throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: " + what + " value " +
                            std::to_string(i) + " is " + std::to_string(values[i]) + ", not a finite number");
}

} // namespace

void LevelFloats::Load(VantorEngine::FileManager* fileManager, const std::string& path)
{
    GameTools::CheckedFile checked(fileManager, "CVFLT", Version);
    try {
        checked.Open(0, path);
        VantorEngine::FileBinary* file = checked.File();
        uint16_t counts[3] = {};
        file->Read(6, counts);
        // The tables must fill the rest of the file exactly.
        const int64_t expected = 19 + 4 * int64_t(counts[0]) + 4 * int64_t(counts[1]) + 8 * int64_t(counts[2]);
        // Counts of 10, 20 and 5 need 19 + 40 + 80 + 40 = 179 bytes. A shorter or a longer file is
        // refused before any table is allocated.
        if (expected != file->size)
            throw FileError("Incorrect \"" + platform::ToShownPath(path) +
                            "\" file: tables do not match the file size");
        positions.assign(counts[0], 0.0f);
        rotations.assign(counts[1], 0.0f);
        quaternions.assign(counts[2], FloatsQuaternion{});
        if (counts[0])
            file->Read(4 * counts[0], positions.data());
        if (counts[1])
            file->Read(4 * counts[1], rotations.data());
        // Read straight into the structs, so FloatsQuaternion must stay exactly four uint16
        // values, 8 bytes.
        if (counts[2])
            file->Read(8 * counts[2], quaternions.data());
        CheckFinite(positions, "position", path);
        CheckFinite(rotations, "rotation", path);
        // If there are no rotation values, any quaternion at all is refused.
        for (const FloatsQuaternion& q : quaternions)
            for (uint16_t index : q.index)
                if (index >= rotations.size())
                    throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: quaternion index " +
                                    std::to_string(index) + " outside the rotation values");
        checked.Close();
    } catch (...) {
        // Errors thrown above pass through here too. The tables may be partly filled by then;
        // LevelFiles clears them when it handles the error.
        checked.Close();
        throw;
    }
}

} // namespace Corvalid
