#pragma once
// The game's one worker thread. Run starts a body on the worker of the name
// while the main thread keeps the window alive: it dispatches the pending
// messages, presents the last frame again in windowed mode, keeps sound
// streaming (not while the game objects load) and sleeps 20 ms at a time,
// until the worker ends. A window embedded in another program's window that
// loses it meanwhile asks the program to end, and a program that cuts a slow
// end short (TerminationSignal::EndWithin) ends before the worker is done. An
// exception that ended the worker is raised again on the main thread.
// Meanwhile the main thread tells the worker that the program has been asked
// to end (endAsked: its window closed, or SIGTERM), before the start and
// then at once: a body made of steps stops between two of them.
#include "platform/thread/Thread.h"

#include <atomic>
#include <exception>
#include <functional>
#include <string>

namespace VantorEngine {
class Engine;
} // namespace VantorEngine

namespace Corvalid {

class GameWorker {
public:
    void Run(VantorEngine::Engine* engine, const std::string& name, const std::function<void()>& body);

    platform::Thread thread;
    // Set by the worker as its last step and read by the main thread.
    std::atomic<bool> done{false};
    // Set by the main thread once the program is to end; read by the worker.
    std::atomic<bool> endAsked{false};

private:
    void NoteEndAsked(VantorEngine::Engine* engine);
    std::exception_ptr failure;
};

} // namespace Corvalid
