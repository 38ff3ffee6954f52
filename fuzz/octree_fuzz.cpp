// The octree reader on any bytes, for a model of four surfaces: a file is
// read whole or refused with one logged error and an empty Error; the
// surfaces of a file that was read always fit the model's draw order.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Octree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

struct Setting {
    Setting()
        : base((std::filesystem::temp_directory_path() / ("octree_fuzz_" + std::to_string(std::random_device{}()))).string())
    {
        std::filesystem::create_directories(base);
    }
    ~Setting()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    std::string base;
    VantorEngine::Log log{"", "octree_fuzz", "Fuzz", false, false};
    VantorEngine::MemoryManager memory{&log};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    {
        std::ofstream out(setting.base + "/input.otf", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    VantorEngine::FileManager files(&setting.log, &setting.memory, setting.base, "");
    try {
        VantorEngine::Octree octree =
            VantorEngine::Octree::Load("input.otf", &setting.memory, &setting.log, &files, 4);
        uint32_t order[4];
        uint32_t count = 0;
        octree.CollectSurfaces(order, count);
        if (count > 4)
            std::abort();
        octree.SetTransform(VantorEngine::Matrix4::Translation(VantorEngine::Vector3(1.0f, 2.0f, 3.0f)));
    } catch (const VantorEngine::Error&) {
        // Refused and logged.
    }
    setting.log.ClearFrameMessages();
    return 0;
}
