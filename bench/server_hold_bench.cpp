// How long the X server is held for the program: from the check that its
// window is there until the driver has taken the window's size (once a
// frame, after the swap) or the toolkit has made a drawing context on it
// (each device made for the window). Every other program waits that long.
// The counters give the holds' mean and longest in microseconds, beside
// the whole frame or the whole making of a device.
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"
#include "platform/window/ServerHold.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<platform::Window> OpenWindow(benchmark::State& state)
{
    platform::WindowSettings settings;
    settings.title = "Server hold";
    std::unique_ptr<platform::Window> window = platform::Window::Create(settings);
    if (!window) {
        state.SkipWithError("no window");
        return nullptr;
    }
    window->Show();
    return window;
}

std::unique_ptr<platform::GraphicsDevice> OpenDevice(benchmark::State& state, platform::Window& window)
{
    const auto drivers = platform::GraphicsDriverList::Enumerate();
    std::unique_ptr<platform::GraphicsDevice> device;
    if (drivers.empty() || drivers[0].devices.empty() ||
        platform::GraphicsDevice::Create(window, drivers[0].devices.back(), {800, 600, 32}, false, device) !=
            platform::GraphicsResult::Ok) {
        state.SkipWithError("no device");
        return nullptr;
    }
    return device;
}

void Report(benchmark::State& state)
{
    const platform::ServerHold::Times times = platform::ServerHold::Measured();
    state.counters["holds"] = double(times.count);
    state.counters["mean_us"] = times.count ? double(times.total) / double(times.count) : 0.0;
    state.counters["longest_us"] = double(times.longest);
}

// A frame drawn into the window: one hold after each swap.
void FrameInTheWindow(benchmark::State& state)
{
    std::unique_ptr<platform::Window> window = OpenWindow(state);
    if (!window)
        return;
    std::unique_ptr<platform::GraphicsDevice> device = OpenDevice(state, *window);
    if (!device)
        return;
    device->SetViewport(0, 0, 800, 600, 0.0f, 1.0f);
    platform::ServerHold::ResetMeasured();
    for (auto _ : state) {
        device->BeginFrame();
        device->Clear(platform::ClearColor | platform::ClearDepth, 0xFF103040, 1.0f, 0);
        device->EndFrame();
        device->Present(false);
    }
    Report(state);
}
BENCHMARK(FrameInTheWindow)->Unit(benchmark::kMillisecond);

// A device made for the window and taken apart again: one hold each.
void DeviceForTheWindow(benchmark::State& state)
{
    std::unique_ptr<platform::Window> window = OpenWindow(state);
    if (!window)
        return;
    platform::ServerHold::ResetMeasured();
    for (auto _ : state) {
        std::unique_ptr<platform::GraphicsDevice> device = OpenDevice(state, *window);
        if (!device)
            return;
    }
    Report(state);
}
BENCHMARK(DeviceForTheWindow)->Unit(benchmark::kMillisecond);

} // namespace
