// Clearing and presenting an empty 800 x 600 frame on the software device.
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"

#include <benchmark/benchmark.h>

namespace {

void EmptyFrame(benchmark::State& state) {
    const auto drivers = platform::GraphicsDriverList::Enumerate();
    if (drivers.empty() || drivers[0].devices.empty()) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    std::unique_ptr<platform::GraphicsDevice> device;
    if (platform::GraphicsDevice::Create(drivers[0].devices.back(), {800, 600, 32}, false,
                                         device) != platform::GraphicsResult::Ok) {
        state.SkipWithError("no device");
        return;
    }
    device->SetViewport(0, 0, 800, 600, 0.0f, 1.0f);
    for (auto _ : state) {
        device->Clear(platform::ClearColor | platform::ClearDepth, 0xFF000000, 1.0f, 0);
        device->BeginFrame();
        device->EndFrame();
        device->Present(false);
    }
    state.counters["state_calls"] = double(device->StateCallCount());
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace
