// What every fuzz target needs around its reader: a silent log, a memory
// manager, and a scratch folder of its own under the temp folder for targets
// whose reader opens files through a FileManager. The folder is made once and
// removed when the fuzzer exits.
#pragma once

#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>

struct FuzzServices {
    explicit FuzzServices(const std::string& name)
        : log("", name, "Fuzz", false, false), memory(&log),
          folder(
              (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device{}()))).string())
    {
        std::filesystem::create_directories(folder);
    }

    ~FuzzServices()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    FuzzServices(const FuzzServices&) = delete;
    FuzzServices& operator=(const FuzzServices&) = delete;

    // Writes the input as the file at `name` (relative, '/' separated) in the
    // folder, replacing the previous input; its parent folder is made if needed.
    void Write(const std::string& name, const uint8_t* data, size_t size) const
    {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The input as an engine file held in memory under `name`, as a pack entry is opened.
    std::unique_ptr<VantorEngine::FileBinary> MemoryFile(const std::string& name, const uint8_t* data, size_t size)
    {
        return std::make_unique<VantorEngine::FileBinary>(data, &log, &memory, name, false, false, true,
                                                          static_cast<int32_t>(size));
    }

    VantorEngine::Log log;
    VantorEngine::MemoryManager memory;
    std::string folder;
};
