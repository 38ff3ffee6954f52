#pragma once
// Writes shader library files ("VTSRF", version 210): a header, a table of
// entry offsets and the entries, each a descriptor with up to four stages.
// Models name their surfaces' entries by index.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct ShaderStageRecord {
    uint32_t flags = 0;      // 1 mip maps, 2 random start frame, 4 no textures
    uint32_t type = 0;       // 0 static, 1 sprite sheet, 2 numbered textures,
                             // 3 numbered opacity pictures, 4 both numbered
    uint32_t frameCount = 1; // stored for types 1 to 4
    float speed = 0.0f;      // frames per second, stored for types 1 to 4
    uint32_t columns = 1;    // stored for type 1
    uint32_t rows = 1;
    std::string texture;
    std::string opacity;
    uint32_t addressU = 1; // 0 clamp, otherwise wrap
    uint32_t addressV = 1;
    float scaleU = 1.0f, scaleV = 1.0f, offsetU = 0.0f, offsetV = 0.0f;
};

struct ShaderEntryRecord {
    uint32_t flags = 0; // bit 0: alpha blending
    float colors[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    float valueA = 0.0f, valueB = 0.0f;
    uint32_t sourceBlend = 0, destinationBlend = 0;
    std::vector<ShaderStageRecord> stages;
};

class ShaderLibraryWriter {
public:
    static constexpr int32_t Version = 210;
    static constexpr size_t MaxStages = 4;

    // Adds an entry and returns its index. Throws std::invalid_argument for
    // what the engine refuses: more than four stages, a type above 4, an
    // animated stage of 0 frames, a sprite sheet of 0 columns or rows, a
    // name longer than 254 bytes.
    size_t Add(const ShaderEntryRecord& entry);

    // The whole file. The offset table lists the entries in index order; with
    // `reversed` their bytes are laid out last entry first.
    std::string Build(bool reversed = false) const;
    bool Write(const std::string& hostPath) const;

private:
    std::vector<ShaderEntryRecord> entries;
};

} // namespace ContentKit
