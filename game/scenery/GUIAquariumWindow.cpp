/*
 * Builds one tank as a stack of model windows under a common root, and tears it down again. Load
 * picks the tank and adds its windows from back to front, each one pushing the front window
 * further up. Windows are appended to those already there, so a loaded tank has to be unloaded
 * before the next Load, as Reload does. The root and front windows last as long as the object.
 */
#include "game/scenery/GUIAquariumWindow.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "gametools/GUIHelper.h"

#include <algorithm>
#include <limits>

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

GUIAquariumWindow::GUIAquariumWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* windowMaker, GUIWindow* parent)
    : config(engine->config), windowMaker(windowMaker)
{
    // The root only groups the tank's windows: of size 0 it draws nothing,
    // but it is visible, as a window is shown only while its parents are.
    rootWindow = windowMaker->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", parent);
    frontWindow = windowMaker->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", rootWindow);
}

GUIAquariumWindow::~GUIAquariumWindow()
{
    // Unload still uses the front window, and the tank's windows are children of the root, so both
    // go last.
    Unload();
    windowMaker->DestroyWindow(frontWindow);
    windowMaker->DestroyWindow(rootWindow);
}

std::vector<std::string> GUIAquariumWindow::TankModelFiles(int32_t tank)
{
    // Load picks from this list by position: 0 is the background, 1 to 7 the plants, 8 and 9 the
    // rays.
    const std::string folder = "interface\\aquarium\\tank_" + std::to_string(tank) + "\\";
    std::vector<std::string> models = {folder + "background.mlf"};
    for (int32_t plant = 0; plant < PlantCount; ++plant)
        models.push_back(folder + "plant_" + std::to_string(plant) + ".mlf");
    models.push_back("interface\\aquarium\\common\\rays_0.mlf");
    models.push_back("interface\\aquarium\\common\\rays_1.mlf");
    return models;
}

void GUIAquariumWindow::Load(bool forceFirstTank)
{
    const int32_t choice = config->GetInt("ss_aquarium_index");
    if (forceFirstTank) {
        tank = 0;
    } else if (choice >= 0 && choice < TankCount) {
        tank = choice;
    } else {
        // Changing tanks: the first four loads over all runs show the tanks
        // in turn, every later one a random tank.
        // The counter stops at its largest value rather than wrapping round
        // (a hand-edited settings file may start it there).
        const int32_t counter = config->GetInt("i_aquarium_index");
        if (counter < std::numeric_limits<int32_t>::max())
            config->SetValue("i_aquarium_index", std::to_string(counter + 1));
        // A stored 2 shows tank 2 and saves 3; a stored 4 leads to a random tank.
        if (counter >= 0 && counter < TankCount) {
            tank = counter;
        } else {
            VantorEngine::RandomNext();
            // Two bits of the seed give 0 to 3, so the mask has to change along with TankCount.
            tank = static_cast<int32_t>((VantorEngine::RandomSeed >> 16) & 3u);
        }
    }
    const std::vector<std::string> models = TankModelFiles(tank);
    // The background takes layer 1, the plants the odd layers 3 to 15 and the rays 17 and 18,
    // which leaves a free layer in front of the background and of each plant.
    AddModelWindow(models[0], 0.0f, false, 1);
    for (int32_t plant = 0; plant < PlantCount; ++plant)
        AddModelWindow(models[size_t(1 + plant)], 3.0f, true, 3 + 2 * plant);
    AddModelWindow(models[PlantCount + 1], 1.0f, false, 17);
    AddModelWindow(models[PlantCount + 2], 1.0f, false, 18);
    // Relies on the order of creation: the first eight windows are the background and the plants,
    // so the rays are left out. These are second pointers to windows held in tankWindows.
    obstacleWindows.assign(tankWindows.begin(),
                           tankWindows.begin() + std::min<size_t>(ObstacleWindows, tankWindows.size()));
}

void GUIAquariumWindow::AddModelWindow(const std::string& modelFile, float speed, bool randomStart, int32_t layer)
{
    GUIWindow* window = windowMaker->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", rootWindow);
    window->LoadModel(modelFile);
    window->SetLayer(layer);
    // A window without a model or animation is still added, so later windows keep their positions
    // in the list.
    if (window->model && window->model->animation) {
        VantorEngine::AnimationController& animation = *window->model->animation;
        animation.speed = speed;
        animation.loop = 1;
        // Plants start at different frames so that they do not sway in step.
        if (randomStart)
            animation.time = VantorEngine::RandomRange(0.0f, static_cast<float>(window->model->frameCount));
        animation.playing = 1;
    }
    tankWindows.push_back(window);
    frontWindow->SetLayer(std::max(frontWindow->layer, layer + 2));
}

// Rows of the fish space keep pointers to the obstacle windows, so the fish manager has to be
// activated again after a tank change.
void GUIAquariumWindow::Unload()
{
    frontWindow->SetLayer(1);
    for (GUIWindow* window : tankWindows)
        windowMaker->DestroyWindow(window);
    tankWindows.clear();
    obstacleWindows.clear();
}

void GUIAquariumWindow::Reload(bool forceFirstTank)
{
    if (forceFirstTank) {
        if (tank == 0)
            return;
    } else if (config->GetInt("ss_aquarium_index") == tank) {
        return;
    }
    Unload();
    Load(forceFirstTank);
}

} // namespace Corvalid
