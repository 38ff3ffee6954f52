// The memory manager's lend-and-give-back against the system allocator, for
// the sizes of its pool blocks and for one request above the pool.
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {

using VantorEngine::Log;
using VantorEngine::MemoryManager;

// Pool block sizes, then one above the biggest block.
void PoolSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t size : {32768, 131072, 524288, 1048576, 2097152, 4194304, 5000000})
        bench->Arg(size);
}

void MemoryManagerAllocateFree(benchmark::State& state)
{
    Log log("", "bench", "Bench", false, false);
    MemoryManager memory(&log);
    const auto size = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        void* data = memory.Allocate(size, true);
        // Touch the block, as a loader does, so that the system allocator
        // cannot hand back untouched pages for free.
        static_cast<char*>(data)[0] = 1;
        static_cast<char*>(data)[size - 1] = 1;
        benchmark::DoNotOptimize(data);
        memory.Free(data);
    }
}
BENCHMARK(MemoryManagerAllocateFree)->Apply(PoolSizes);

void SystemMallocFree(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* data = std::malloc(size);
        static_cast<char*>(data)[0] = 1;
        static_cast<char*>(data)[size - 1] = 1;
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
}
BENCHMARK(SystemMallocFree)->Apply(PoolSizes);

// The loader's usual pattern: a few file buffers alive at once.
void MemoryManagerNestedLoads(benchmark::State& state)
{
    Log log("", "bench", "Bench", false, false);
    MemoryManager memory(&log);
    for (auto _ : state) {
        void* file = memory.Allocate(300000, true);
        void* pixels = memory.Allocate(1048576, true);
        void* mips = memory.Allocate(350000, true);
        benchmark::DoNotOptimize(file);
        benchmark::DoNotOptimize(pixels);
        benchmark::DoNotOptimize(mips);
        memory.Free(mips);
        memory.Free(pixels);
        memory.Free(file);
    }
}
BENCHMARK(MemoryManagerNestedLoads);

void SystemNestedLoads(benchmark::State& state)
{
    for (auto _ : state) {
        void* file = std::malloc(300000);
        void* pixels = std::malloc(1048576);
        void* mips = std::malloc(350000);
        static_cast<char*>(pixels)[0] = 1;
        benchmark::DoNotOptimize(file);
        benchmark::DoNotOptimize(pixels);
        benchmark::DoNotOptimize(mips);
        std::free(mips);
        std::free(pixels);
        std::free(file);
    }
}
BENCHMARK(SystemNestedLoads);

} // namespace
