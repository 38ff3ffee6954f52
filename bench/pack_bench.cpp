// Mounting a pack of many entries and opening each entry by name through the
// file manager. The directory is indexed once at mounting; a lookup is one
// ordered-map search, so opening every entry grows as n log n, not n squared.
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using VantorEngine::FileBinary;
using VantorEngine::FileManager;
using VantorEngine::Log;
using VantorEngine::MemoryManager;

// An installation folder whose Data folder holds one pack of n small entries.
class PackFolder {
public:
    explicit PackFolder(int entries)
        : base((std::filesystem::temp_directory_path() / ("pack_bench_" + std::to_string(std::random_device{}())))
                   .string())
    {
        ContentKit::PackWriter writer;
        for (int i = 0; i < entries; ++i) {
            const std::string name = "data\\folder" + std::to_string(i % 50) + "\\entry" + std::to_string(i) + ".bin";
            writer.Add(name, std::string(64 + i % 200, static_cast<char>(i)));
            names.push_back(name);
        }
        writer.Write(base + "/Data/content.pak");
    }
    ~PackFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    std::string base;
    std::vector<std::string> names;
};

void MountPack(benchmark::State& state)
{
    PackFolder folder(static_cast<int>(state.range(0)));
    Log log("", "bench", "Bench", false, false);
    MemoryManager memory(&log);
    for (auto _ : state) {
        FileManager files(&log, &memory, folder.base, "Data");
        benchmark::DoNotOptimize(files.packs.size());
        log.ClearFrameMessages();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MountPack)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void OpenEveryEntryByName(benchmark::State& state)
{
    PackFolder folder(static_cast<int>(state.range(0)));
    Log log("", "bench", "Bench", false, false);
    MemoryManager memory(&log);
    FileManager files(&log, &memory, folder.base, "Data");
    for (auto _ : state) {
        int64_t bytes = 0;
        for (const std::string& name : folder.names) {
            std::unique_ptr<FileBinary> file(files.OpenBinary(name, false, false));
            bytes += file->size;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenEveryEntryByName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
