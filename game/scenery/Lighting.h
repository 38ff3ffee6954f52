#pragma once
// The light of one level: the ambient colour and the point lights of a small
// text file under data\lighting\, made through the engine's light manager,
// and the 2D direction in which blob shadows are shifted (away from the first
// light). Created first among a level's scenery objects, on the loading
// thread; deleted with the level.
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class FileManager;
class Light;
class LightManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class Lighting {
public:
    // A lighting file never lists more lights than this; a larger count is a
    // damaged file.
    static constexpr int32_t MaxFileLights = 256;

    // Throws Error (with an empty message, after logging the reason) when the
    // file is missing, cut short or holds an impossible light count.
    Lighting(VantorEngine::Engine* engine, const std::string& fileName);
    virtual ~Lighting();
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    const VantorEngine::Vector2& GetShadowDirection() const { return shadowDirection; }
    const std::vector<VantorEngine::Light*>& GetLights() const { return lights; }

private:
    void Load();
    void ReleaseLights();
    // How many lights the render device can show at once.
    int32_t DeviceLightLimit() const;

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::LightManager* lightManager;
    std::string path;
    std::vector<VantorEngine::Light*> lights;
    VantorEngine::Vector2 shadowDirection{1.0f, -1.0f};
};

} // namespace Corvalid
