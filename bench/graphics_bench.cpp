// Clearing and presenting an empty 800 x 600 frame on the software device,
// beside the plain clear and swap of the same window that it should cost
// about as much as.
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"

#include <benchmark/benchmark.h>

namespace {

// On failure the benchmark is already marked as skipped and the result is null, so a caller must
// return before its timing loop.
std::unique_ptr<platform::GraphicsDevice> OpenDevice(benchmark::State& state)
{
    const auto drivers = platform::GraphicsDriverList::Enumerate();
    // Both lists are checked first because back() on an empty one is undefined.
    if (drivers.empty() || drivers[0].devices.empty()) {
        state.SkipWithError("no OpenGL display");
        return nullptr;
    }
    std::unique_ptr<platform::GraphicsDevice> device;
    if (platform::GraphicsDevice::Create(drivers[0].devices.back(), {800, 600, 32}, false, device) !=
        platform::GraphicsResult::Ok) {
        state.SkipWithError("no device");
        return nullptr;
    }
    return device;
}

void EmptyFrame(benchmark::State& state)
{
    std::unique_ptr<platform::GraphicsDevice> device = OpenDevice(state);
    if (!device)
        return;
    // Set once, outside the loop, so its cost is not part of the frame time.
    device->SetViewport(0, 0, 800, 600, 0.0f, 1.0f);
    for (auto _ : state) {
        // Each pass clears to opaque black and the farthest depth, then opens and closes a frame
        // with no draws in it.
        device->Clear(platform::ClearColor | platform::ClearDepth, 0xFF000000, 1.0f, 0);
        device->BeginFrame();
        device->EndFrame();
        device->Present(false);
    }
    state.counters["state_calls"] = double(device->StateCallCount());
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

// The baseline gets its device from the same helper, with the same size and depth, so the two
// times can be compared directly.
void PlainClearAndSwap(benchmark::State& state)
{
    std::unique_ptr<platform::GraphicsDevice> device = OpenDevice(state);
    if (!device)
        return;
    for (auto _ : state)
        device->PlainClearAndSwapForBenchmarks();
}
BENCHMARK(PlainClearAndSwap)->Unit(benchmark::kMillisecond);

} // namespace
