#pragma once
// Tank 0 loaded into an aquarium window, with the widget factory and game
// sounds it is made through: what the fish manager's aquarium needs. Its
// windows are hidden unless asked for, so that only the fish are drawn (and
// without the aquarium's data they would hold the model manager's fallback
// boxes).
#include "game/scenery/GUIAquariumWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"

#include <memory>

namespace SceneryTest {

struct AquariumTank {
    explicit AquariumTank(VantorEngine::Engine* engine, bool shown = false)
        : sounds(std::make_unique<GameTools::GameSounds>(engine, 0.225f, 0.9f)),
          helper(std::make_unique<GameTools::GUIHelper>(engine, sounds.get(), "ogg")),
          aquarium(std::make_unique<Corvalid::GUIAquariumWindow>(engine, helper.get(), nullptr))
    {
        aquarium->Load(true);
        if (!shown)
            for (VantorEngine::GUIWindow* window : aquarium->GetTankWindows()) {
                window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
                window->UpdateVisibility();
            }
    }

    const Corvalid::GUIAquariumWindow* get() const { return aquarium.get(); }

    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
    std::unique_ptr<Corvalid::GUIAquariumWindow> aquarium;
};

} // namespace SceneryTest
