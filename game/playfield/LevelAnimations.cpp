/*
 * Turns a block's index records into path keyframes by way of the LevelFloats tables. Open has to
 * come first, and the floats must already be loaded. ReadKeyframes works out where the block's
 * records start, ReadIndices checks that stretch against the file and reads it, and each index is
 * then replaced by its value.
 */
#include "game/playfield/LevelAnimations.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "game/playfield/LevelFloats.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

namespace Corvalid {

using VantorEngine::FileError;

LevelAnimations::LevelAnimations(VantorEngine::FileManager* fileManager)
    : file(std::make_unique<GameTools::CheckedFile>(fileManager, "CVLAN", Version))
{}

LevelAnimations::~LevelAnimations()
{
    // Also closes the file when an error ends the reading of a level before Close is reached.
    file->Close();
}

void LevelAnimations::Open(const std::string& name)
{
    path = name;
    file->Open(0, name);
}

void LevelAnimations::Close()
{
    file->Close();
}

void LevelAnimations::ReadIndices(uint64_t offset, uint64_t count, std::vector<uint16_t>& indices)
{
    VantorEngine::FileBinary* binary = file->File();
    if (!binary)
        throw FileError("Failed to read from \"" + platform::ToShownPath(path) + "\" file");
    const uint64_t size = static_cast<uint64_t>(binary->size);
    const uint64_t bytes = 2 * count;
    // The size is subtracted only after offset is known not to exceed it, so the unsigned
    // difference can't wrap. In a file of 100 bytes, offset 96 leaves room for 2 indices but not
    // for 3, which need 6 bytes.
    if (offset < 13 || offset > size || bytes > size - offset)
        throw FileError("Failed to read " + std::to_string(bytes) + " bytes from \"" + platform::ToShownPath(path) +
                        "\" file");
    indices.assign(static_cast<size_t>(count), 0);
    binary->Seek(static_cast<int32_t>(offset), 0);
    // A count of zero leaves an empty list and reads nothing.
    if (count)
        binary->Read(static_cast<int32_t>(bytes), indices.data());
}

std::vector<PathKeyframe> LevelAnimations::ReadKeyframes(uint32_t posBase, uint32_t rotBase, uint32_t frames,
                                                         uint32_t blockIndex, const LevelFloats& floats)
{
    // Each block owns a run of frames records. With 4 frames, block 2 starts at record 8: 12
    // position indices from posBase + 48 and 4 rotation indices from rotBase + 16.
    const uint64_t first = uint64_t(frames) * blockIndex;
    std::vector<uint16_t> positions, rotations;
    ReadIndices(uint64_t(posBase) + 6 * first, 3 * uint64_t(frames), positions);
    ReadIndices(uint64_t(rotBase) + 2 * first, frames, rotations);
    std::vector<PathKeyframe> keyframes(frames);
    for (uint32_t k = 0; k < frames; ++k) {
        float xyz[3];
        for (int c = 0; c < 3; ++c) {
            // The three axes of a frame lie together, so the y index of frame 2 is entry 7.
            const uint16_t index = positions[3 * k + c];
            if (index >= floats.positions.size())
                throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: position index " +
                                std::to_string(index) + " outside the position values");
            xyz[c] = floats.positions[index];
        }
        keyframes[k].position = VantorEngine::Vector3(xyz[0], xyz[1], xyz[2]);
        const uint16_t q = rotations[k];
        if (q >= floats.quaternions.size())
            throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: quaternion index " +
                            std::to_string(q) + " outside the quaternions");
        // Rotations take two steps: the record names a quaternion, and that names four rotation
        // values.
        const FloatsQuaternion& indices = floats.quaternions[q];
        // LevelFloats checked these against the rotation values.
        keyframes[k].rotation =
            VantorEngine::Quaternion(floats.rotations[indices.index[0]], floats.rotations[indices.index[1]],
                                     floats.rotations[indices.index[2]], floats.rotations[indices.index[3]]);
    }
    return keyframes;
}

} // namespace Corvalid
