#pragma once
// How a surface is drawn: alpha blending and its factors, and up to four
// texture stages with their textures, addressing, transform and animation.
// A descriptor is a plain value: whoever draws something fills one (by hand
// with SetDefault and AddStage, or from a shader library file with Load) and
// registers it with the shader manager, which keeps its own copy. Copies
// that need the same textures share one loaded Shader; blending, the current
// frame and the transform stay in each copy.
#include "engine/core/Color.h"
#include "engine/render/ShaderStage.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class FileBinary;
class FileManager;
class Log;
class MemoryManager;
class TimeManager;

class ShaderDescriptor {
public:
    static constexpr uint32_t MaxStages = 4;
    // Descriptor flag bit 0.
    static constexpr uint32_t AlphaBlending = 1;
    // The shader library format this program reads.
    static constexpr int32_t LibraryVersion = 210;

    ShaderDescriptor();
    ~ShaderDescriptor();
    ShaderDescriptor(const ShaderDescriptor&) = delete;
    ShaderDescriptor& operator=(const ShaderDescriptor&) = delete;

    // No stages, blending as given with factors 0 and 0 (one, one), white
    // colours but the last (black), values 0.
    void SetDefault(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                    uint32_t alphaBlend);
    // Appends a stage and returns its index; a fifth stage is fatal. Frame
    // counts, columns and rows of 0 count as 1, so that an animation always
    // has a frame to show.
    uint32_t AddStage(uint32_t type, uint32_t flags, uint32_t columns, uint32_t rows, uint32_t frameCount, float speed,
                      const std::string& textureName, const std::string& opacityName, uint32_t addressMode);
    // Reads entry `entryIndex` of a shader library file ("VTSRF" 210). False,
    // with the reason logged, when the file is missing or not a valid library,
    // or the entry is out of range or damaged; the caller then uses SetDefault.
    bool Load(const std::string& fileName, uint32_t entryIndex, Log* log, MemoryManager* memoryManager,
              FileManager* fileManager, TimeManager* timeManager);
    // Copies everything but the shader index.
    void Assign(const ShaderDescriptor& other);
    // Advances every animated stage by the frame time.
    void Animate();
    // The two descriptors need the same textures.
    bool operator==(const ShaderDescriptor& other) const;
    bool operator!=(const ShaderDescriptor& other) const { return !(*this == other); }

    bool empty = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    TimeManager* timeManager = nullptr;
    uint32_t shaderIndex = 0;
    uint32_t flags = 0;
    Color colors[4];
    float valueA = 0.0f;
    float valueB = 0.0f;
    uint32_t sourceBlend = 0;
    uint32_t destinationBlend = 0;
    uint32_t stageCount = 0;
    ShaderStage stages[MaxStages];
    // Sum of the character codes of the names of the stages in use: a cheap
    // first test of equality.
    int32_t checksum = 0;

private:
    void ComputeChecksum();
    void ReadEntry(FileBinary& file, const std::string& fileName);
};

} // namespace VantorEngine
