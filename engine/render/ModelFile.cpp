/*
 * Reads a model file in one forward pass and refuses it as soon as a count, index or size breaks
 * the format. Load opens the file and hands it to Read, which checks the header and then lets
 * ReadBody fill the members in stored order. ReadBody reports a breach by returning false, while
 * failed reads arrive as FileError; Read turns both into a logged error and an object back at its
 * defaults. Counts are compared with the bytes left before anything is sized from them, so a
 * damaged count cannot cause a huge allocation.
 */
#include "engine/render/ModelFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/render/ModelFlags.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace VantorEngine {

namespace {

// Smallest stored sizes, used to refuse counts the rest of the file cannot
// hold before anything is allocated for them.
constexpr uint64_t VertexRecordSize = 36;
// Eight 4-byte fields: bone index, weight, normal and position.
constexpr uint64_t WeightRecordSize = 32;
// Ten floats: translation (3), rotation (4) and scale (3).
constexpr uint64_t KeyframeRecordSize = 40;
// The unbounded byte, at least one byte of name, six box corners and the stored values.
constexpr uint64_t SmallestBoneRecord = 1 + 1 + 24 + 8;
// A surface without indices or vertices: two counts, at least one byte of library name and the
// shader entry.
constexpr uint64_t SmallestSurfaceRecord = 4 + 4 + 1 + 4;
// ModelSkinEntry keeps the count in 16 bits, so 65535 is the largest that survives the cast.
constexpr uint32_t WeightCountLimit = 65536;

uint32_t ReadU32(FileBinary& file)
{
    uint32_t value;
    file.Read(4, &value);
    return value;
}

float ReadF32(FileBinary& file)
{
    float value;
    file.Read(4, &value);
    return value;
}

// Clamped at zero, because a negative difference would turn into a huge unsigned value and let
// every count pass.
uint64_t Remaining(const FileBinary& file)
{
    return static_cast<uint64_t>(std::max<int32_t>(0, file.size - file.position));
}

// The product is formed in 64 bits; in 32 bits a large count could wrap to a small size and be
// accepted.
bool Fits(const FileBinary& file, uint64_t count, uint64_t recordSize)
{
    return count * recordSize <= Remaining(file);
}

// Texture coordinate, normal and position, as the 32 bytes of a vertex record.
ModelVertex DecodeVertex(const float* f)
{
    ModelVertex vertex;
    vertex.u = f[0];
    vertex.v = f[1];
    vertex.normal = Vector3(f[2], f[3], f[4]);
    vertex.position = Vector3(f[5], f[6], f[7]);
    return vertex;
}

} // namespace

bool ModelFile::Load(FileManager* fileManager, const std::string& path, uint32_t extraFlags, Log* log)
{
    std::unique_ptr<FileBinary> file;
    try {
        file.reset(fileManager->OpenBinary(path, false, false));
    } catch (const FileError& error) {
        log->Error(error.message);
        return false;
    }
    // Read has its own handler for FileError, so the try block above only needs to cover opening.
    return Read(*file, fileManager->HostPath(path), extraFlags, log);
}

bool ModelFile::Read(FileBinary& file, const std::string& name, uint32_t extraFlags, Log* log)
{
    *this = ModelFile();
    try {
        FileHeader header;
        file.Read(static_cast<int32_t>(sizeof header), &header);
        // The stored size must equal the real one, which refuses both a truncated file and one
        // with extra bytes.
        if (std::memcmp(header.magic, "VTMLF", 5) != 0 || header.totalSize != static_cast<uint32_t>(file.size)) {
            log->Error("Incorrect \"" + platform::ToShownPath(name) + "\" file format");
            return false;
        }
        if (header.version != Version) {
            log->Error("Incorrect \"" + platform::ToShownPath(name) + "\" format version, current is " +
                       std::to_string(Version));
            return false;
        }
        // Set before ReadBody, which ORs the stored word into it.
        flags = extraFlags;
        if (!ReadBody(file)) {
            *this = ModelFile();
            log->Error("Incorrect \"" + platform::ToShownPath(name) + "\" file format");
            return false;
        }
    } catch (const FileError& error) {
        *this = ModelFile();
        log->Error(error.message);
        return false;
    }
    return true;
}

bool ModelFile::ReadBody(FileBinary& file)
{
    const uint32_t stored = ReadU32(file);
    flags |= stored;
    // Tested on the combined word: a file stored as Static (0x1) and loaded with Skinned (0x4)
    // gives 0x5 and is refused, as is a word with no kind at all.
    const uint32_t kind = flags & ModelFlags::AnimationKinds;
    if (kind != ModelFlags::Static && kind != ModelFlags::Morph && kind != ModelFlags::Skinned)
        return false;
    const bool morph = kind == ModelFlags::Morph;
    const bool skinned = kind == ModelFlags::Skinned;

    // The layout follows the stored flags; with exactly one kind set they
    // agree with the combined ones.
    if (stored & (ModelFlags::Morph | ModelFlags::Skinned)) {
        frameCount = ReadU32(file);
        speed = ReadF32(file);
        // The morph checks below divide by frameCount.
        if (frameCount == 0)
            return false;
    }

    if (stored & ModelFlags::Skinned) {
        const uint32_t boneCount = ReadU32(file);
        if (!Fits(file, boneCount, SmallestBoneRecord))
            return false;
        bones.resize(boneCount);
        for (Bone& bone : bones) {
            file.Read(1, &bone.unbounded);
            file.ReadString(bone.name);
            float corners[6];
            file.Read(static_cast<int32_t>(sizeof corners), corners);
            bone.box.Set(Vector3(corners[0], corners[1], corners[2]), Vector3(corners[3], corners[4], corners[5]));
            file.Read(static_cast<int32_t>(sizeof bone.values), bone.values);
        }
        // Widened before multiplying. boneCount has already been limited by the file size, so
        // neither this product nor the one inside Fits can exceed 64 bits.
        const uint64_t keyCount = static_cast<uint64_t>(boneCount) * frameCount;
        if (!Fits(file, keyCount, KeyframeRecordSize))
            return false;
        // All keyframes are read in one call and then split. With 3 bones, frame 2 of bone 1 is
        // key 2 x 3 + 1 = 7, whose floats start at 70.
        std::vector<float> block(keyCount * 10);
        if (!block.empty())
            file.Read(static_cast<int32_t>(block.size() * sizeof(float)), block.data());
        keyframes.resize(keyCount);
        for (uint64_t k = 0; k < keyCount; ++k) {
            const float* f = &block[k * 10];
            keyframes[k].translation = Vector3(f[0], f[1], f[2]);
            keyframes[k].rotation = Quaternion(f[3], f[4], f[5], f[6]);
            keyframes[k].scale = Vector3(f[7], f[8], f[9]);
        }
    }

    vertexTotal = ReadU32(file);
    // 36 bytes holds for each kind: eight floats plus a colour, or plus the weight count of a
    // skinned vertex.
    if (!Fits(file, vertexTotal, VertexRecordSize))
        return false;
    if (morph && vertexTotal % frameCount != 0)
        return false;
    // A morph file with 300 records in 10 frames needs a buffer of only 30 vertices.
    vertexBufferSize = morph ? vertexTotal / frameCount : vertexTotal;
    vertices.resize(vertexTotal);
    if (skinned)
        skin.resize(vertexTotal);

    const uint32_t surfaceCount = ReadU32(file);
    if (!Fits(file, surfaceCount, SmallestSurfaceRecord))
        return false;
    surfaces.resize(surfaceCount);
    // Running record number across the surfaces; each one's records follow those of the surface
    // before it.
    uint32_t position = 0;
    std::vector<float> record;
    for (ModelFileSurface& surface : surfaces) {
        const uint32_t indexCount = ReadU32(file);
        const uint32_t vertexCount = ReadU32(file);
        // Besides bounding the allocations, this keeps both byte counts within the int32_t that
        // file.Read takes.
        if (!Fits(file, indexCount, 4) || !Fits(file, vertexCount, VertexRecordSize))
            return false;
        if (static_cast<uint64_t>(position) + vertexCount > vertexTotal)
            return false;
        surface.indices.resize(indexCount);
        if (indexCount > 0)
            file.Read(static_cast<int32_t>(indexCount * 4), surface.indices.data());
        // Compared with the buffer size, not vertexTotal: morph indices address one frame's
        // vertices, not the stored records of all frames.
        for (uint32_t index : surface.indices)
            if (index >= vertexBufferSize)
                return false;
        surface.firstRecord = position;
        surface.recordCount = vertexCount;
        if (morph) {
            // Each frame stores the vertices the surface's indices cover.
            if (indexCount > 0) {
                // Indices running from 4 to 9 give a span of 6, so 10 frames need exactly 60
                // records. Without indices the span stays 0 and the surface must have no records.
                const auto [lowest, highest] = std::minmax_element(surface.indices.begin(), surface.indices.end());
                surface.lowestIndex = *lowest;
                surface.indexSpan = *highest - *lowest + 1;
            }
            if (static_cast<uint64_t>(surface.indexSpan) * frameCount != vertexCount)
                return false;
        }

        if (!skinned) {
            // Nine floats per record; DecodeVertex uses the first eight and the ninth, the colour,
            // is dropped.
            record.resize(static_cast<size_t>(vertexCount) * 9);
            if (vertexCount > 0)
                file.Read(static_cast<int32_t>(vertexCount * VertexRecordSize), record.data());
            for (uint32_t v = 0; v < vertexCount; ++v)
                vertices[position + v] = DecodeVertex(&record[static_cast<size_t>(v) * 9]);
        } else {
            float fields[8];
            for (uint32_t v = 0; v < vertexCount; ++v) {
                // Skinned records vary in length with their weight count, so they are read one by
                // one.
                file.Read(static_cast<int32_t>(sizeof fields), fields);
                vertices[position + v] = DecodeVertex(fields);
                const uint32_t weightCount = ReadU32(file);
                if (weightCount >= WeightCountLimit || !Fits(file, weightCount, WeightRecordSize))
                    return false;
                ModelSkinEntry& entry = skin[position + v];
                entry.weightCount = static_cast<uint16_t>(weightCount);
                entry.weights.resize(weightCount);
                for (ModelSkinWeight& weight : entry.weights) {
                    float w[8];
                    file.Read(static_cast<int32_t>(sizeof w), w);
                    // The index sits in the float block as raw integer bits; converting the
                    // float's value would give a different number.
                    std::memcpy(&weight.bone, &w[0], 4);
                    if (weight.bone >= bones.size())
                        return false;
                    weight.weight = w[1];
                    weight.normal = Vector3(w[2], w[3], w[4]);
                    weight.position = Vector3(w[5], w[6], w[7]);
                }
            }
        }
        position += vertexCount;

        // The name is read only to move past it, since its length varies and the shader entry
        // follows.
        std::string ignoredLibrary;
        file.ReadString(ignoredLibrary);
        surface.shaderEntry = ReadU32(file);
    }

    std::string ignoredOctree;
    file.ReadString(ignoredOctree);
    return true;
}

} // namespace VantorEngine
