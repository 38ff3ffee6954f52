#pragma once
// The contents of a model file ("VTMLF", version 200), read and checked
// before the model builds anything from them.
//
// After the 13-byte header: flags; frame count and speed (animated models);
// bone count, bones and keyframes (skinned models); vertex total; surface
// count and the surfaces (index count, vertex count, indices, vertex records,
// shader library name, shader entry); the octree name. Vertex records are
// texture coordinate, normal, position and a discarded colour (static and
// morph), or texture coordinate, normal, position, weight count and weights
// (skinned). Stored shader library and octree names are not used: the model's
// own path with "srf" and "otf" names them.
//
// Beyond the layout the reader holds a file to the format's contracts, and
// refuses a breach like a bad format: exactly one of flags 0x1, 0x2 and 0x4;
// at least one frame for an animated model; vertex counts within the total
// (morph: each surface stores frame count x its index span, the total is a
// whole number of frames); every index within the vertex buffer; weight
// counts below 65536; bone indices below the bone count.
#include "engine/render/Bone.h"
#include "engine/render/BoneKeyframe.h"
#include "engine/render/ModelFileSurface.h"
#include "engine/render/ModelSkinEntry.h"
#include "engine/render/ModelVertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class FileBinary;
class FileManager;
class Log;

class ModelFile {
public:
    static constexpr int32_t Version = 200;

    // Opens path and reads it (Read), naming the file as it lies on disk in
    // the messages. Missing files and short reads are logged as errors with
    // the file error's message; the result is false.
    bool Load(FileManager* fileManager, const std::string& path, uint32_t extraFlags, Log* log);
    // Reads a whole model file from an open file. name is the file's name in
    // the messages. False after a logged error.
    bool Read(FileBinary& file, const std::string& name, uint32_t extraFlags, Log* log);

    // Stored flags with the caller's extra flags.
    uint32_t flags = 0;
    // 1 and 0 for models without animation.
    uint32_t frameCount = 1;
    float speed = 0.0f;
    // Skinned models: bones with their stored fields, and frame count x bone
    // count keyframes, frame after frame.
    std::vector<Bone> bones;
    std::vector<BoneKeyframe> keyframes;
    uint32_t vertexTotal = 0;
    // Vertex total, or for a morph model the vertex total / frame count.
    uint32_t vertexBufferSize = 0;
    // Static and skinned: the vertex buffer's contents (vertexBufferSize).
    // Morph: the morph data, every frame of every surface (vertexTotal).
    std::vector<ModelVertex> vertices;
    // Skinned: the weights of each vertex of the vertex buffer.
    std::vector<ModelSkinEntry> skin;
    std::vector<ModelFileSurface> surfaces;

private:
    bool ReadBody(FileBinary& file);
};

} // namespace VantorEngine
