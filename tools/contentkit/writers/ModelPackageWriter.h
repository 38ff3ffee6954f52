#pragma once
// Writes one model the way the engine loads it: the model file, the shader
// library beside it (same name, "srf") and a single-leaf octree beside it
// ("otf") over the model's box. Static models take one mesh per surface;
// morph models one list of frames per surface, every frame with the first
// frame's indices.
#include "tools/contentkit/meshes/Mesh.h"
#include "tools/contentkit/writers/ModelWriter.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include <string>
#include <vector>

namespace ContentKit {

struct ModelPackageSurface {
    // One mesh for a static model; every frame for a morph model.
    std::vector<Mesh> frames;
    ShaderEntryRecord shader;
};

class ModelPackageWriter {
public:
    // hostPath names the model file (".mlf"); the library and the octree go
    // beside it. Throws what the writers throw; false when a file could not
    // be written.
    static bool Write(const std::string& hostPath, const std::vector<ModelPackageSurface>& surfaces,
                      uint32_t drawFlags = ModelWriter::DefaultDrawFlags, float frameSpeed = 0.0f);
    // A textured, untextured or blended entry of one static stage.
    static ShaderEntryRecord Textured(const std::string& texture, const std::string& opacity = "", bool wrap = true);
};

} // namespace ContentKit
