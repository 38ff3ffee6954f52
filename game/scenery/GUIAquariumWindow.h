#pragma once
// One of the four aquarium tanks as the backdrop of the menus and of the
// screensaver: a background, seven swaying plants and two animated light-ray
// models, each carried by a window of the GUI in the 800 x 600 interface
// space. The background and the plants are the obstacle windows between
// which the fish manager's fish swim. A front window is kept two layers above
// the tank, so that windows attached to it appear in front of it.
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Config;
class Engine;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class GUIHelper;
}

namespace Corvalid {

class GUIAquariumWindow {
public:
    static constexpr int32_t TankCount = 4;
    static constexpr int32_t ObstacleWindows = 8;
    static constexpr int32_t PlantCount = 7;

    // The models of a tank, in drawing order: its background, its plants
    // 0 to 6, then the two light-ray layers every tank shares.
    static std::vector<std::string> TankModelFiles(int32_t tank);

    // The root window goes under parent (a top-level window when null).
    GUIAquariumWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* windowMaker, VantorEngine::GUIWindow* parent);
    virtual ~GUIAquariumWindow();
    GUIAquariumWindow(const GUIAquariumWindow&) = delete;
    GUIAquariumWindow& operator=(const GUIAquariumWindow&) = delete;

    // Chooses the tank ("ss_aquarium_index", with 4 and above the running
    // counter "i_aquarium_index"; tank 0 when forced) and makes its windows.
    void Load(bool forceFirstTank);
    // Destroys the tank's windows.
    void Unload();
    // Loads another tank when the choice has changed.
    void Reload(bool forceFirstTank);

    // 8 while a tank is loaded, 0 otherwise.
    int32_t GetObstacleCount() const { return static_cast<int32_t>(obstacleWindows.size()); }
    VantorEngine::GUIWindow* GetObstacleWindow(int32_t index) const { return obstacleWindows[index]; }
    const std::vector<VantorEngine::GUIWindow*>& GetObstacleWindows() const { return obstacleWindows; }
    const std::vector<VantorEngine::GUIWindow*>& GetTankWindows() const { return tankWindows; }
    VantorEngine::GUIWindow* GetFrontWindow() const { return frontWindow; }
    int32_t GetTank() const { return tank; }

private:
    void AddModelWindow(const std::string& modelFile, float speed, bool randomStart, int32_t layer);

    VantorEngine::Config* config;
    GameTools::GUIHelper* windowMaker;
    VantorEngine::GUIWindow* rootWindow = nullptr;
    VantorEngine::GUIWindow* frontWindow = nullptr;
    std::vector<VantorEngine::GUIWindow*> tankWindows;
    std::vector<VantorEngine::GUIWindow*> obstacleWindows;
    int32_t tank = 0;
};

} // namespace Corvalid
