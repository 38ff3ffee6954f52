#include "game/app/GameWorker.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem_D3D7.h"

#include "platform/signal/TerminationSignal.h"
#include "platform/time/Time.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"

namespace Corvalid {

void GameWorker::Run(VantorEngine::Engine* engine, const std::string& name, const std::function<void()>& body)
{
    done = false;
    failure = nullptr;
    endAsked = false;
    NoteEndAsked(engine);
    // The frame drawn last stays on screen while the worker runs (the main
    // thread shows it: the worker reaches no window).
    engine->renderSystem->ShowHeldFrame();
    const bool started = thread.Start(name, [this, body] {
        try {
            body();
            done = true;
        } catch (...) {
            // Raised again on the main thread once the worker has ended.
            failure = std::current_exception();
        }
    });
    if (!started)
        engine->log->Fatal("Failed to create \"" + name + "\" thread");

    const bool streamSound = VantorEngine::ToLowerCopy(name) != "loadgameobjects";
    VantorEngine::Window* window = engine->window;
    bool hostGone = false;
    for (;;) {
        platform::Message message;
        if (platform::MessagePump::Peek(message)) {
            platform::MessagePump::Dispatch(message);
            continue;
        }
        // A host that takes away the window we draw into (a screensaver
        // preview closed while it loads) wants the program gone: nothing can
        // be shown any more, and a slow load must not keep it waiting.
        if (!hostGone && window->HostWindowGone()) {
            hostGone = true;
            engine->RequestExit();
            platform::TerminationSignal::EndingAsRequested();
        }
        NoteEndAsked(engine);
        if (!window->fullscreen)
            engine->renderSystem->SwapBuffers();
        if (streamSound && engine->soundManager)
            engine->soundManager->Update(false);
        if (thread.HasEnded() || done)
            break;
        platform::SleepMilliseconds(20);
    }
    // The worker may still be returning after it set its flag.
    thread.Join();
    if (failure) {
        std::exception_ptr ended = failure;
        failure = nullptr;
        std::rethrow_exception(ended);
    }
}

void GameWorker::NoteEndAsked(VantorEngine::Engine* engine)
{
    // The window closed, or SIGTERM (which the frames after the worker turn
    // into the engine's exit).
    if (platform::TerminationSignal::Received() || engine->IsExitRequested())
        endAsked = true;
}

} // namespace Corvalid
