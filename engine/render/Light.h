#pragma once
// One hardware light of the render device, bound to a device light index for
// its whole life. The owner writes the fields; the light manager sends every
// enabled light to the device once per frame.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

class Log;
class MemoryManager;

class Light {
public:
    enum Type : int32_t { Directional = 0, Spot = 1, Point = 2 };

    Light(Log* log, MemoryManager* memoryManager, uint32_t hardwareIndex);
    virtual ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Sends the light to the device (or switches it off when not enabled).
    virtual void Refresh() {}
    virtual void Restore() {}

    Log* log;
    MemoryManager* memoryManager;
    uint32_t hardwareIndex;
    bool enabled = true;
    int32_t type = Point;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, -1.0f};
    Color ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    // Constant, linear, quadratic.
    float attenuation0 = 1.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    // Spot lights: both the inner and the outer cone angle, radians.
    float coneAngle = 0.0f;
};

} // namespace VantorEngine
