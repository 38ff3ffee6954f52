/*
 * Builds a level's lights from its text file and derives a shadow direction from them. The
 * constructor runs Load, which reads the ambient colour, a light count and then one record per
 * light through SceneryText. Lights within the device's limit are created by the light manager and
 * their pointers kept in the list, which the destructor hands back. A FileError on the way undoes
 * the lights made so far and leaves as an Error, so a constructed object has read its whole file.
 */
#include "game/scenery/Lighting.h"

#include "game/scenery/SceneryText.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <memory>

namespace Corvalid {

using namespace VantorEngine;

namespace {
// Every fixed-function device offers at least this many lights.
constexpr int32_t MinimumDeviceLights = 8;

// Holds one light of the file until it is decided whether a real light is made for it; the reading
// in Load overwrites the attenuation defaults.
struct LightRecord {
    Vector3 position;
    Color ambient, diffuse, specular;
    float attenuation0 = 1.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
};
} // namespace

Lighting::Lighting(Engine* engine, const std::string& fileName)
    : engine(engine), log(engine->log), fileManager(engine->fileManager), lightManager(engine->lightManager),
      path("data\\lighting\\" + fileName)
{
    Load();
}

Lighting::~Lighting()
{
    ReleaseLights();
}

// The lights belong to the light manager, so they are destroyed through it; clearing the list
// afterwards lets a second call do nothing.
void Lighting::ReleaseLights()
{
    for (Light* light : lights)
        lightManager->DestroyLight(light);
    lights.clear();
}

// Falls back to the guaranteed minimum when there is no render system, no device, or a device that
// reports no positive limit.
int32_t Lighting::DeviceLightLimit() const
{
    const RenderSystem_D3D7* renderSystem = engine->renderSystem;
    if (renderSystem && renderSystem->device && renderSystem->device->MaxLights() > 0)
        return static_cast<int32_t>(renderSystem->device->MaxLights());
    return MinimumDeviceLights;
}

void Lighting::Load()
{
    ReleaseLights();
    try {
        std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
        SceneryText text(*file, fileManager->HostPath(path));
        lightManager->ambientColor = text.Colour255();

        // Every light is read, so a file cut short fails whatever the device;
        // lights beyond what the device can show are left out once, here,
        // instead of failing at every frame.
        const int32_t count = text.Count("lights", MaxFileLights);
        // With 12 lights in the file and a device limit of 8, records 0 to 7 become lights and 8
        // to 11 are only read.
        const int32_t shown = std::min(count, DeviceLightLimit());
        if (shown < count)
            log->Warning("Lighting \"" + platform::ToShownPath(path) + "\" has " + std::to_string(count) +
                         " lights, the device shows " + std::to_string(shown));
        for (int32_t i = 0; i < count; ++i) {
            LightRecord record;
            // The order of these reads is the file format: position, three colours, three
            // attenuation factors, 15 numbers in all.
            record.position.x = text.Float();
            record.position.y = text.Float();
            record.position.z = text.Float();
            record.ambient = text.Colour255();
            record.diffuse = text.Colour255();
            record.specular = text.Colour255();
            record.attenuation0 = text.Float();
            record.attenuation1 = text.Float();
            record.attenuation2 = text.Float();
            if (i >= shown)
                continue;
            Light* light = lightManager->CreateLight();
            light->type = Light::Point;
            light->position = record.position;
            light->ambient = record.ambient;
            light->diffuse = record.diffuse;
            light->specular = record.specular;
            light->attenuation0 = record.attenuation0;
            light->attenuation1 = record.attenuation1;
            light->attenuation2 = record.attenuation2;
            light->enabled = true;
            lights.push_back(light);
        }
    } catch (const FileError& error) {
        log->Error(error.message);
        // A constructor that throws gets no destructor call, so the lights already made must be
        // given back here.
        ReleaseLights();
        throw Error("");
    }

    if (!lights.empty()) {
        const Vector3& first = lights.front()->position;
        // Points from the first light towards the origin in the x-y plane: a light at (3, 4) gives
        // (-3, -4), scaled to (-0.6, -0.8).
        shadowDirection = Vector2(-first.x, -first.y);
        shadowDirection.SetLength(1.0f);
    } else {
        shadowDirection = Vector2(1.0f, -1.0f);
    }
}

} // namespace Corvalid
