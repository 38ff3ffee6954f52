#include "game/app/FocusAndPointer.h"

#include "game/playfield/GameLogic.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "gametools/GameSounds.h"

#include "platform/time/Time.h"

namespace Corvalid {

FocusAndPointer::FocusAndPointer(VantorEngine::Engine* engine, GameTools::GameSounds* gameSounds,
                                 GUIGameCursor* gameCursor)
    : engine(engine), gameSounds(gameSounds), gameCursor(gameCursor)
{}

bool FocusAndPointer::Idle(GameLogic* level)
{
    if (!engine->window->HasFocus()) {
        if (level && !pausedByFocus && PauseLevel(level)) {
            // The pause shows in this one frame; the next ones idle.
            gameSounds->PauseAllMusic(true, false, 1.0f);
            pausedByFocus = true;
            return false;
        }
        // In the background the game reads no input and draws nothing, but
        // keeps its window, the device's state, its clock and its sound
        // going: queued sounds start and streams go on being refilled. The
        // level clock stops meanwhile.
        HoldPointer(false);
        if (level && !pausedByFocus) {
            savedTimerPaused = level->levelTimer->paused;
            level->PauseTimer(true);
        }
        engine->window->Update();
        engine->renderSystem->Refresh();
        // Nothing is drawn while the window is inactive: the last frame stays.
        engine->renderSystem->ShowHeldFrame();
        engine->timeManager->Update();
        if (engine->soundManager)
            engine->soundManager->Update(true);
        if (!pausedByFocus) {
            gameSounds->PauseAllMusic(true, false, 1.0f);
            pausedByFocus = true;
        }
        platform::SleepMilliseconds(100);
        return true;
    }
    if (pausedByFocus) {
        gameSounds->PauseAllMusic(false, true, 1.0f);
        if (level)
            level->PauseTimer(savedTimerPaused);
        pausedByFocus = false;
    }
    return false;
}

void FocusAndPointer::UpdatePointer(const GameLogic* level)
{
    // In play the mouse moves the bat, also past the screen's edges; wherever
    // a pointer is shown, or on pause, the desktop has it back.
    const bool paused = level && level->state == LevelPaused;
    HoldPointer(IsGameCursorHidden() && !paused && engine->window->HasFocus());
}

bool FocusAndPointer::PauseLevel(GameLogic* level)
{
    // Only a level in play (or resuming) is paused, not one that is
    // completing or ending.
    const bool resuming = level->transitionActive && level->transitionTarget == LevelPlaying;
    const bool ending = level->transitionActive &&
                        (level->transitionTarget == LevelComplete || level->transitionTarget == LevelGameOver);
    if ((level->state != LevelPlaying && !resuming) || ending)
        return false;
    if (level->state != LevelPaused)
        level->SetPaused(true);
    savedTimerPaused = true;
    return true;
}

void FocusAndPointer::HoldPointer(bool hold)
{
    if (hold == pointerHeld)
        return;
    pointerHeld = hold;
    // Held, the pointer is in relative mode: only its movement counts, also
    // where a cursor would stop at the screen's edge. The platform gives it
    // back while the window has no focus.
    engine->controls->SetRelativeMouse(hold);
}

bool FocusAndPointer::IsGameCursorHidden() const
{
    if (!gameCursor)
        return true;
    // The custom pointer is a model of its own; otherwise the input's
    // cursor-visible flag says whether the system pointer shows.
    if (gameCursor->custom)
        return !gameCursor->cursor || !gameCursor->cursor->model ||
               (gameCursor->cursor->model->flags & VantorEngine::ModelFlags::Visible) == 0;
    return !engine->controls->cursorVisible;
}

} // namespace Corvalid
