/*
 * Fills, loads, copies, animates and compares the description of how a surface is drawn. Content
 * arrives through SetDefault followed by AddStage, or through Load, whose ReadEntry hands each
 * stage of a library entry to the same AddStage. Assign makes a copy that Animate then moves
 * forward on its own, writing the frame position and, for sprite sheets, the texture transform
 * into the stages. Equality leaves out blending and animation position, and starts with a checksum
 * of the names that AddStage and Assign refresh.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "platform/folders/HostPath.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace VantorEngine {

namespace {

// Byte position of the table of 4-byte entry offsets: the offset of entry 2 is read at 17 + 8 =
// 25.
constexpr int32_t TableStart = 17;

std::string FormatError(const std::string& fileName)
{
    return "Incorrect \"" + platform::ToShownPath(fileName) + "\" file format";
}

// The animation position wrapped into [0, frames): forwards and backwards,
// and a position that is no number starts again at 0.
float WrapFrame(float frame, uint32_t frames)
{
    const float count = static_cast<float>(frames);
    // The remainder keeps the sign of the position: -1 of 16 frames stays -1 and becomes 15 by the
    // addition below.
    frame = std::fmod(frame, count);
    if (frame < 0.0f)
        frame += count;
    // Besides a NaN, which fails the comparison, this catches a tiny negative position whose sum
    // with the count rounds up to the count itself, one frame past the end.
    if (!(frame >= 0.0f && frame < count))
        frame = 0.0f;
    return frame;
}

} // namespace

ShaderDescriptor::ShaderDescriptor()
{
    for (Color& color : colors)
        color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    colors[3] = Color(0.0f, 0.0f, 0.0f, 1.0f);
}

ShaderDescriptor::~ShaderDescriptor()
{
    empty = true;
}

void ShaderDescriptor::SetDefault(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                                  TimeManager* newTimeManager, uint32_t alphaBlend)
{
    log = newLog;
    memoryManager = newMemoryManager;
    fileManager = newFileManager;
    timeManager = newTimeManager;
    flags = alphaBlend;
    for (int i = 0; i < 3; ++i)
        colors[i] = Color(1.0f, 1.0f, 1.0f, 1.0f);
    colors[3] = Color(0.0f, 0.0f, 0.0f, 1.0f);
    valueA = 0.0f;
    valueB = 0.0f;
    sourceBlend = 0;
    destinationBlend = 0;
    stageCount = 0;
    // Slots beyond the stage count are cleared too, so a descriptor that is used again keeps no
    // names or transforms from before.
    for (ShaderStage& stage : stages)
        stage = ShaderStage();
    checksum = 0;
    empty = false;
}

uint32_t ShaderDescriptor::AddStage(uint32_t type, uint32_t stageFlags, uint32_t columns, uint32_t rows,
                                    uint32_t frameCount, float speed, const std::string& textureName,
                                    const std::string& opacityName, uint32_t addressMode)
{
    if (stageCount >= MaxStages)
        log->Fatal("Shader Stages: buffer is overflowed");
    ShaderStage& stage = stages[stageCount];
    stage.flags = stageFlags;
    stage.type = type;
    stage.columns = columns > 0 ? columns : 1;
    stage.rows = rows > 0 ? rows : 1;
    // A static stage stores 0 frames whatever the caller passes. The other types store at least 1,
    // which Animate needs as the divisor in WrapFrame.
    stage.frameCount = type != ShaderStage::TypeStatic ? (frameCount > 0 ? frameCount : 1) : 0;
    stage.speed = speed;
    stage.currentFrame = 0.0f;
    // Wrapping keeps the start below the frame count even if the upper end of the range is drawn.
    // A static stage has 0 frames, so 1 stands in as the divisor.
    if (stageFlags & ShaderStage::RandomStart)
        stage.currentFrame = WrapFrame(RandomRange(0.0f, static_cast<float>(stage.frameCount)),
                                       stage.frameCount > 0 ? stage.frameCount : 1);
    // The checksum and operator== compare the stored characters exactly, so lower case lets names
    // that differ only in case count as the same texture.
    stage.textureName = ToLowerCopy(textureName);
    stage.opacityName = ToLowerCopy(opacityName);
    stage.addressU = addressMode;
    stage.addressV = addressMode;
    stage.scaleU = 1.0f;
    stage.scaleV = 1.0f;
    stage.offsetU = 0.0f;
    stage.offsetV = 0.0f;
    ++stageCount;
    ComputeChecksum();
    return stageCount - 1;
}

bool ShaderDescriptor::Load(const std::string& fileName, uint32_t entryIndex, Log* newLog,
                            MemoryManager* newMemoryManager, FileManager* newFileManager, TimeManager* newTimeManager)
{
    log = newLog;
    memoryManager = newMemoryManager;
    fileManager = newFileManager;
    timeManager = newTimeManager;
    empty = false;
    try {
        std::unique_ptr<FileBinary> file(fileManager->OpenBinary(fileName, false, false));
        FileHeader header;
        file->Read(sizeof header, &header);
        // The size stored in the header must match the real one, so a file that was cut short is
        // refused before its offsets are used.
        if (header.totalSize != static_cast<uint32_t>(file->size) || std::memcmp(header.magic, "VTSRF", 5) != 0)
            throw FileError(FormatError(fileName));
        if (header.version != LibraryVersion)
            throw FileError("Incorrect \"" + platform::ToShownPath(fileName) + "\" format version, current is " +
                            std::to_string(LibraryVersion));
        uint32_t entryCount = 0;
        file->Read(entryCount);
        // An index beyond the table, or a table longer than the file, is a
        // damaged or mismatched library.
        if (entryIndex >= entryCount || TableStart + 4 * (uint64_t(entryIndex) + 1) > uint64_t(file->size))
            throw FileError(FormatError(fileName));
        // The narrowing is preceded by a range check in 64 bits, where a huge index cannot wrap
        // round to a small position. Entry 2, for example, needs a file of at least 17 + 12 = 29
        // bytes.
        file->Seek(TableStart + static_cast<int32_t>(4 * entryIndex), 0);
        uint32_t offset = 0;
        file->Read(offset);
        // An offset past the end is pulled back to the end of the file, so the seek position stays
        // within it.
        file->Seek(static_cast<int32_t>(std::min<uint32_t>(offset, static_cast<uint32_t>(file->size))), 0);
        ReadEntry(*file, fileName);
        return true;
    } catch (const FileError& error) {
        log->Error(error.message);
        // Reading may have stopped halfway, leaving some fields and stages filled in. SetDefault
        // clears them and resets this mark.
        empty = true;
        return false;
    }
}

// An entry that declares more stages than a descriptor holds, an animation
// without frames or a sprite sheet without cells is refused as damaged.
void ShaderDescriptor::ReadEntry(FileBinary& file, const std::string& fileName)
{
    file.Read(flags);
    for (Color& color : colors) {
        float channels[4];
        file.Read(sizeof channels, channels);
        color = Color(channels[0], channels[1], channels[2], channels[3]);
    }
    file.Read(valueA);
    file.Read(valueB);
    file.Read(sourceBlend);
    file.Read(destinationBlend);
    uint32_t count = 0;
    file.Read(count);
    // Checked before a stage is added, so a bad count makes Load return false instead of reaching
    // the fatal overflow in AddStage.
    if (count > MaxStages)
        throw FileError(FormatError(fileName));
    stageCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t stageFlags = 0, type = 0;
        file.Read(stageFlags);
        file.Read(type);
        uint32_t frameCount = 1, columns = 1, rows = 1;
        float speed = 0.0f;
        // The layout depends on the type: static stages have no frame count or speed in the file,
        // and only sprite sheets have columns and rows. Reading a field that is not there would
        // shift everything after it.
        if (type != ShaderStage::TypeStatic) {
            file.Read(frameCount);
            file.Read(speed);
            if (frameCount == 0)
                throw FileError(FormatError(fileName));
        }
        if (type == ShaderStage::TypeSpriteSheet) {
            file.Read(columns);
            file.Read(rows);
            if (columns == 0 || rows == 0)
                throw FileError(FormatError(fileName));
        }
        std::string textureName, opacityName;
        file.ReadString(textureName);
        file.ReadString(opacityName);
        uint32_t addressU = 0, addressV = 0;
        file.Read(addressU);
        file.Read(addressV);
        float transform[4];
        file.Read(sizeof transform, transform);

        ShaderStage& stage =
            stages[AddStage(type, stageFlags, columns, rows, frameCount, speed, textureName, opacityName, addressU)];
        // AddStage gives both directions one address mode and resets the transform, so the file's
        // own values have to be written after it. The checksum stays valid because it covers only
        // the names.
        stage.addressV = addressV;
        stage.scaleU = transform[0];
        stage.scaleV = transform[1];
        stage.offsetU = transform[2];
        stage.offsetV = transform[3];
    }
}

void ShaderDescriptor::Assign(const ShaderDescriptor& other)
{
    empty = other.empty;
    log = other.log;
    memoryManager = other.memoryManager;
    fileManager = other.fileManager;
    timeManager = other.timeManager;
    flags = other.flags;
    for (int i = 0; i < 4; ++i)
        colors[i] = other.colors[i];
    valueA = other.valueA;
    valueB = other.valueB;
    sourceBlend = other.sourceBlend;
    destinationBlend = other.destinationBlend;
    stageCount = other.stageCount;
    for (uint32_t i = 0; i < MaxStages; ++i)
        stages[i] = other.stages[i];
    // Computed from the copied names instead of taken over, since the stages are public and may
    // have been changed after the last AddStage.
    ComputeChecksum();
}

void ShaderDescriptor::Animate()
{
    // Without a time manager the positions stand still, but sprite sheets still get their
    // transform below.
    const float time = timeManager ? timeManager->frameTime : 0.0f;
    for (uint32_t i = 0; i < stageCount; ++i) {
        ShaderStage& stage = stages[i];
        if (!stage.Animated())
            continue;
        // At 10 frames per second and a frame time of 0.05, position 15.8 of 16 moves to 16.3 and
        // wraps to 0.3.
        stage.currentFrame = WrapFrame(stage.currentFrame + time * stage.speed, stage.frameCount);
        if (stage.type != ShaderStage::TypeSpriteSheet)
            continue;
        // Frame 0 is the left cell of the picture's top row (the high end of
        // v); frames go right, then down. The margins keep sampling inside
        // the cell. A sheet with more frames than cells starts over.
        const uint32_t frame = static_cast<uint32_t>(stage.currentFrame);
        const uint32_t column = frame % stage.columns;
        const uint32_t row = (frame / stage.columns) % stage.rows;
        stage.scaleU = 0.99f / static_cast<float>(stage.columns);
        stage.scaleV = 0.99f / static_cast<float>(stage.rows);
        // With 4 columns and 2 rows, frame 5 is column 1, row 1: u starts at 1.005 / 4 = 0.25125
        // with scale 0.2475, and v starts at 0.005 / 2 = 0.0025 with scale 0.495.
        stage.offsetU = (static_cast<float>(column) + 0.005f) / static_cast<float>(stage.columns);
        stage.offsetV = (static_cast<float>(stage.rows - 1 - row) + 0.005f) / static_cast<float>(stage.rows);
    }
}

bool ShaderDescriptor::operator==(const ShaderDescriptor& other) const
{
    if (checksum != other.checksum || (flags & ~AlphaBlending) != (other.flags & ~AlphaBlending) ||
        stageCount != other.stageCount)
        return false;
    for (uint32_t i = 0; i < stageCount; ++i) {
        const ShaderStage& a = stages[i];
        const ShaderStage& b = other.stages[i];
        const uint32_t compared = ~(ShaderStage::MipMaps | ShaderStage::RandomStart);
        if ((a.flags & compared) != (b.flags & compared))
            return false;
        // A static picture and a sprite sheet each use one texture under the plain name, so their
        // types and frame counts may differ. For numbered stages both must match, because the
        // frame count decides how many files there are and how their names are written.
        const bool bothSingleTexture = a.type <= ShaderStage::TypeSpriteSheet && b.type <= ShaderStage::TypeSpriteSheet;
        if (!bothSingleTexture && (a.type != b.type || a.frameCount != b.frameCount))
            return false;
        if (a.textureName != b.textureName || a.opacityName != b.opacityName)
            return false;
    }
    return true;
}

void ShaderDescriptor::ComputeChecksum()
{
    int32_t sum = 0;
    for (uint32_t i = 0; i < stageCount; ++i) {
        // The sum ignores order ("ab" and "ba" both give 195), so equal checksums prove nothing
        // and operator== still compares the names.
        for (char c : stages[i].textureName)
            sum += static_cast<signed char>(c);
        for (char c : stages[i].opacityName)
            sum += static_cast<signed char>(c);
    }
    checksum = sum;
}

} // namespace VantorEngine
