#include "game/app/DeviceReset.h"

#include "game/app/GameWorker.h"
#include "game/menus/GUIChangeVideoModeWindow.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "gametools/GameSounds.h"

#include "platform/signal/StopPoint.h"
#include "platform/time/Time.h"

#include <utility>
#include <vector>

namespace Corvalid {

DeviceReset::DeviceReset(VantorEngine::Engine* engine, GameTools::GameSounds* gameSounds, GameWorker* worker)
    : engine(engine), gameSounds(gameSounds), worker(worker)
{}

void DeviceReset::Run(GUIChangeVideoModeWindow* changeVideoModeWindow, bool onFirstScreen)
{
    VantorEngine::RenderSystem* renderSystem = engine->renderSystem;
    // A window another program destroyed gets no new mode: its close, on its
    // way, ends the game.
    if (engine->window->Gone())
        return;
    if (gameSounds)
        gameSounds->PauseAllMusic(true, false, 1.0f);
    if (engine->soundManager)
        engine->soundManager->Update(true);
    if (renderSystem->texturesLost) {
        // Everything but the text is hidden while the notice shows. The notice
        // of an earlier switch that still fades is replaced by the new one,
        // so it is not remembered here.
        const VantorEngine::Model* oldNotice =
            changeVideoModeWindow && changeVideoModeWindow->notice ? changeVideoModeWindow->notice->model : nullptr;
        std::vector<std::pair<VantorEngine::Model*, bool>> hidden;
        engine->modelManager->models.ForEach([&](VantorEngine::Model* model) {
            if (model->name == "font_model" || model == oldNotice)
                return;
            hidden.emplace_back(model, (model->flags & VantorEngine::ModelFlags::Visible) != 0);
            model->flags &= ~VantorEngine::ModelFlags::Visible;
        });
        renderSystem->Reset(1);
        // On the first screen the device is rebuilt without the notice. A
        // window that went during the reset gets neither.
        const bool gone = engine->window->Gone();
        const bool notice = changeVideoModeWindow && !onFirstScreen && !gone;
        if (notice)
            changeVideoModeWindow->Show();
        if (!gone)
            worker->Run(engine, "ChangeVideoMode", [this] { ChangeVideoMode(); });
        for (const auto& [model, visible] : hidden)
            if (visible)
                model->flags |= VantorEngine::ModelFlags::Visible;
        if (notice) {
            changeVideoModeWindow->elapsed = 0.0f;
            changeVideoModeWindow->fading = true;
        }
    } else {
        renderSystem->Reset(3);
    }
    if (gameSounds)
        gameSounds->PauseAllMusic(false, true, 1.0f);
    // The keys held down that led here count again only once let go.
    engine->controls->BlockKeys();
}

void DeviceReset::ChangeVideoMode()
{
    // A test holds the program here as the notice comes.
    platform::StopPoint::Reach("mode-notice");
    VantorEngine::Timer* timer = engine->timeManager->defaultTimer;
    const float start = timer->GetTime();
    // Textures are only marked for upload: the main thread uploads them at
    // their next use.
    engine->renderSystem->Reset(2);
    // The notice stays on screen for three seconds at least, unless the
    // program is to end (its window closed or destroyed, or SIGTERM).
    while (timer->GetTime() - start < 3.0f && !worker->endAsked)
        platform::SleepMilliseconds(10);
    if (worker->endAsked)
        engine->log->Message("...The program is to end: the notice's wait ends");
}

} // namespace Corvalid
