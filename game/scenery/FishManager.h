#pragma once
// Owns every fish of the program and puts a selection of them into the
// scene: up to 13 fish in the aquarium behind the menus and the screensaver,
// or up to 8 small fish behind the game field during a level. Owns the fish
// space and the point light of the aquarium. Created once at start-up (on
// the loading thread); Update runs every frame on the main thread.
#include "game/scenery/FishContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VantorEngine {
class Engine;
class Light;
class Model;
} // namespace VantorEngine

namespace Corvalid {

class Fish;
class GUIAquariumWindow;
class FishSpace;

class FishManager {
public:
    static constexpr int32_t SubmarineCount = 8;
    static constexpr int32_t AquariumFish = 13;
    static constexpr int32_t GameFish = 8;

    FishManager(VantorEngine::Engine* engine, const FishContext& context);
    virtual ~FishManager();
    FishManager(const FishManager&) = delete;
    FishManager& operator=(const FishManager&) = delete;

    // On: fish for the aquarium's loaded tank, whose obstacle windows (the
    // background, then the plants) become the rows; off: no fish and the
    // light off.
    void Activate(bool on, const GUIAquariumWindow* aquarium);
    // On: fish behind the game field (while a level is built); off: none.
    void ActivateInGame(bool on);
    void Update();
    // Every fish without a pending escape leaves the scene after a random delay.
    void Scatter();
    void DeactivateAll();

    const std::vector<Fish*>& GetPool() const { return pool; }
    const std::vector<Fish*>& GetActive() const { return active; }
    VantorEngine::Light* GetLight() const { return light; }
    FishSpace* GetFishSpace() const { return fishSpace.get(); }

private:
    VantorEngine::Engine* engine;
    FishContext context;
    VantorEngine::Light* light = nullptr;
    std::unique_ptr<FishSpace> fishSpace;
    // Regular fish at the front, the submarines at the back.
    std::vector<Fish*> pool;
    std::vector<Fish*> active;
};

} // namespace Corvalid
