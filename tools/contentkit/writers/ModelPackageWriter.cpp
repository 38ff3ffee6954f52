/*
 * Turns a list of surfaces into three files that belong together: model, shader library and
 * octree. One loop fills the model and the library side by side and grows the box that the octree
 * leaf needs. Files are written only after all surfaces have been added, so an exception in the
 * loop leaves the disk untouched.
 */
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include "tools/contentkit/writers/OctreeWriter.h"

#include <algorithm>
#include <stdexcept>

namespace ContentKit {

namespace {

// Swaps whatever follows the last dot: "bricks/brick.mlf" with "srf" gives "bricks/brick.srf". A
// path without a dot just gets the extension added.
std::string WithExtension(const std::string& path, const std::string& extension)
{
    const size_t dot = path.find_last_of('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + extension;
}

} // namespace

ShaderEntryRecord ModelPackageWriter::Textured(const std::string& texture, const std::string& opacity, bool wrap)
{
    ShaderEntryRecord entry;
    // Blending is switched on by the opacity name alone, and without one the entry keeps its
    // default blend settings.
    if (!opacity.empty()) {
        entry.flags = 1;
        entry.sourceBlend = 4;
        entry.destinationBlend = 5;
    }
    // With no texture the entry has no stages, and an opacity name then affects only the blend
    // settings.
    if (!texture.empty()) {
        ShaderStageRecord stage;
        stage.flags = 1;
        stage.texture = texture;
        stage.opacity = opacity;
        stage.addressU = stage.addressV = wrap ? 1 : 0;
        entry.stages.push_back(stage);
    }
    return entry;
}

bool ModelPackageWriter::Write(const std::string& hostPath, const std::vector<ModelPackageSurface>& surfaces,
                               uint32_t drawFlags, float frameSpeed)
{
    if (surfaces.empty() || surfaces[0].frames.empty())
        throw std::invalid_argument("a model needs a surface");
    // The first surface decides for the whole model: one frame makes it static, more make it a
    // morph model with that frame count.
    const uint32_t frameCount = static_cast<uint32_t>(surfaces[0].frames.size());
    const bool morph = frameCount > 1;
    ModelWriter model(morph ? ModelKind::Morph : ModelKind::Static, frameCount, frameSpeed, drawFlags);
    ShaderLibraryWriter library;
    // The box starts inside out, so the first vertex replaces both corners. Vertices at x -1 and 3
    // end with low.x -1 and high.x 3.
    VantorEngine::Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (const ModelPackageSurface& surface : surfaces) {
        // The shader has to be added first, because the model's surface refers to it by the number
        // Add returns.
        const uint32_t entry = static_cast<uint32_t>(library.Add(surface.shader));
        if (morph)
            model.AddMorphSurface(surface.frames, entry);
        else
            model.AddSurface(surface.frames[0], entry);
        // Goes through every frame, not just the first, so the box also holds the poses a morph
        // model reaches later.
        for (const Mesh& frame : surface.frames)
            for (const MeshVertex& vertex : frame.vertices) {
                low = VantorEngine::Vector3(std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
                                            std::min(low.z, vertex.position.z));
                high = VantorEngine::Vector3(std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                                             std::max(high.z, vertex.position.z));
            }
    }
    const uint32_t surfaceCount = static_cast<uint32_t>(surfaces.size());
    // Each write runs only if the one before it succeeded. After a false result, files already
    // written stay, so the set on disk may be mixed.
    return model.Write(hostPath) && library.Write(WithExtension(hostPath, "srf")) &&
           OctreeWriter::SingleLeaf(surfaceCount, low, high).Write(WithExtension(hostPath, "otf"));
}

} // namespace ContentKit
