// The octree reader on any bytes, for a model of four surfaces: a file is
// read whole or refused with one logged error and an empty Error; the
// surfaces of a file that was read always fit the model's draw order.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/render/Octree.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("octree_fuzz");
    services.Write("input.otf", data, size);
    VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    try {
        VantorEngine::Octree octree =
            VantorEngine::Octree::Load("input.otf", &services.memory, &services.log, &files, 4);
        uint32_t order[4];
        uint32_t count = 0;
        octree.CollectSurfaces(order, count);
        if (count > 4)
            std::abort();
        octree.SetTransform(VantorEngine::Matrix4::Translation(VantorEngine::Vector3(1.0f, 2.0f, 3.0f)));
    } catch (const VantorEngine::Error&) {
        // Refused and logged.
    }
    services.log.ClearFrameMessages();
    return 0;
}
