#pragma once
// The keyframe index tables shared by every level ("CVLAN" version 100): an
// area of uint16 indices addressed by absolute byte offsets that the level
// map gives. A position record is three indices into the position values, a
// rotation record one index into the quaternions. The file stays open while
// the map is read.
#include "game/playfield/PathKeyframe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameTools {
class CheckedFile;
}

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

class LevelFloats;

class LevelAnimations {
public:
    static constexpr int32_t Version = 100;

    explicit LevelAnimations(VantorEngine::FileManager* fileManager);
    ~LevelAnimations();
    LevelAnimations(const LevelAnimations&) = delete;
    LevelAnimations& operator=(const LevelAnimations&) = delete;

    // Throws FileError when the file is missing or not this format.
    void Open(const std::string& path);
    void Close();

    // The frames keyframes of block blockIndex: positions from posBase +
    // 6 x (frames x blockIndex), rotations from rotBase + 2 x (frames x
    // blockIndex). Offsets are computed in 64 bits; a record outside the file
    // or an index outside its table throws FileError.
    std::vector<PathKeyframe> ReadKeyframes(uint32_t posBase, uint32_t rotBase, uint32_t frames, uint32_t blockIndex,
                                            const LevelFloats& floats);

private:
    // Seeks to offset and reads count uint16 values; FileError past the end.
    void ReadIndices(uint64_t offset, uint64_t count, std::vector<uint16_t>& indices);

    std::unique_ptr<GameTools::CheckedFile> file;
    std::string path;
};

} // namespace Corvalid
