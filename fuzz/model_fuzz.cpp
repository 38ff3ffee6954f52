// The model file reader on any bytes: a file is either read whole, within
// its own contracts, or refused with one logged error; it never crashes,
// hangs, leaks or asks for memory its length cannot back. What is read is
// then put through the vertex work of its kind, as the first frames would.
#include "engine/render/ModelDeformation.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/Skeleton.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace VantorEngine;
    static FuzzServices services("model_fuzz");
    if (size > 1 << 22)
        return 0;
    auto file = services.MemoryFile("fuzz.mlf", data, size);
    ModelFile model;
    if (model.Read(*file, "fuzz.mlf", 0, &services.log)) {
        const uint32_t stride = 32;
        std::vector<uint8_t> vertices(static_cast<size_t>(model.vertexBufferSize) * stride);
        if (model.flags & ModelFlags::Skinned) {
            Skeleton skeleton(&services.memory, static_cast<uint32_t>(model.bones.size()), &services.log);
            skeleton.Interpolate(model.keyframes.data(), model.frameCount, 0, model.frameCount - 1, 0.5f);
            skeleton.Update();
            SkinVertices(model.skin.data(), model.vertexBufferSize, skeleton, vertices.data(), stride);
        } else if (model.flags & ModelFlags::Morph) {
            for (const ModelFileSurface& surface : model.surfaces)
                MorphSurface(model.vertices.data() + surface.firstRecord, surface.indexSpan, 0, model.frameCount - 1,
                             0.5f, vertices.data(), surface.lowestIndex, stride, 24);
        }
    }
    services.log.ClearFrameMessages();
    return 0;
}
