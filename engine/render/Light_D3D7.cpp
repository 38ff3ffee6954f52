/*
 * Translates a light's fields into a device record and sends it under the light's hardware index.
 * Refresh builds the whole record anew each time, so nothing carries over from an earlier type or
 * frame. The device is looked up on every use, and both Refresh and the destructor do nothing
 * while there is none.
 */
#include "engine/render/Light_D3D7.h"

#include "engine/render/RenderSystem_D3D7.h"

#include "platform/graphics/GraphicsDevice.h"

#include <cfloat>
#include <cmath>

namespace VantorEngine {

namespace {
platform::DeviceColor ToDevice(const Color& color)
{
    return {color.x, color.y, color.z, color.w};
}
} // namespace

// Keeps the address of the render system's device pointer, not the device itself, so a replaced
// device is found at the next use. The render system must therefore outlive the light.
Light_D3D7::Light_D3D7(Log* log, MemoryManager* memoryManager, uint32_t hardwareIndex, RenderSystem_D3D7* renderSystem)
    : Light(log, memoryManager, hardwareIndex), renderSystem(renderSystem), deviceHolder(&renderSystem->device)
{}

Light_D3D7::~Light_D3D7()
{
    if (*deviceHolder)
        renderSystem->CheckResult("Light_D3D7::DisableLight", (*deviceHolder)->EnableLight(hardwareIndex, false));
}

void Light_D3D7::Refresh()
{
    platform::GraphicsDevice* device = deviceHolder->get();
    if (!device)
        return;
    if (!enabled) {
        renderSystem->CheckResult("Light_D3D7::DisableLight", device->EnableLight(hardwareIndex, false));
        return;
    }
    platform::DeviceLight record;
    record.diffuse = ToDevice(diffuse);
    record.specular = ToDevice(specular);
    record.ambient = ToDevice(ambient);
    // About 1.8e19, the largest range whose square still fits in a float, so distance alone does
    // not cut a light off.
    record.range = std::sqrt(FLT_MAX);
    record.attenuation0 = record.attenuation1 = record.attenuation2 = 0.0f;
    record.falloff = 0.0f;
    const float place[3] = {position.x, position.y, position.z};
    const float way[3] = {direction.x, direction.y, direction.z};
    auto copy = [](float* to, const float* from) {
        for (int i = 0; i < 3; ++i)
            to[i] = from[i];
    };
    // A point light sets no direction below and is sent with zeros.
    for (float& d : record.direction)
        d = 0.0f;
    switch (type) {
    case Directional:
        record.type = platform::LightType::Directional;
        copy(record.direction, way);
        break;
    case Spot:
        record.type = platform::LightType::Spot;
        copy(record.position, place);
        copy(record.direction, way);
        record.attenuation0 = attenuation0;
        record.attenuation1 = attenuation1;
        record.attenuation2 = attenuation2;
        record.falloff = 1.0f;
        // Equal inner and outer angles leave no soft rim between them.
        record.innerCone = record.outerCone = coneAngle;
        break;
    case Point:
        record.type = platform::LightType::Point;
        copy(record.position, place);
        record.attenuation0 = attenuation0;
        record.attenuation1 = attenuation1;
        record.attenuation2 = attenuation2;
        break;
    default:
        // Left without a type, which the device refuses; the failure is logged.
        record.type = platform::LightType::Unset;
        break;
    }
    // The record goes first, so the light is not switched on with its former values.
    renderSystem->CheckResult("Light_D3D7::Refresh", device->SetLight(hardwareIndex, record));
    renderSystem->CheckResult("Light_D3D7::Refresh", device->EnableLight(hardwareIndex, true));
}

} // namespace VantorEngine
