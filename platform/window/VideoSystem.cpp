#include "platform/window/VideoSystem.h"

#include "platform/window/Cursor.h"
#include "platform/window/X11Connection.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::atomic<int> users{0};
std::thread::id mainThread;
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
std::mutex faultMutex;
std::function<void(const char*)> faultHandler;

} // namespace

bool VideoSystem::Acquire()
{
    if (users > 0) {
        ++users;
        return true;
    }
    // Closing a window is a message to the engine, never a request to quit;
    // embedded windows are drawn into with OpenGL as well.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    // The click that gives a window the focus is a click like any other;
    // the toolkit would drop a press that comes right after the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Every window of ours lives on X11 (foreign windows are X11 ids), so SDL
    // never probes another video driver unless the user names one.
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A busy X server may hang up on a new client at once: try a few times,
    // waiting a little longer each time, before giving up.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0)
            SDL_Delay(25u << attempt);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started)
        return false;
    // The window system's own events come along with SDL's, so that a mouse
    // button keeps the time the X server gave it (MessagePump).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    X11Connection::Open();
    mainThread = std::this_thread::get_id();
    users = 1;
    Cursor::ApplyVisibility();
    return true;
}

void VideoSystem::Release()
{
    if (users == 0 || --users > 0)
        return;
    X11Connection::Close();
    Cursor::ForgetReportedPosition();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::lock_guard<std::mutex> lock(queueMutex);
    queued.clear();
}

bool VideoSystem::IsUp()
{
    return users > 0;
}

bool VideoSystem::OnMainThread()
{
    return users == 0 || std::this_thread::get_id() == mainThread;
}

bool VideoSystem::RequireMainThread(const char* operation)
{
    if (OnMainThread())
        return true;
    std::function<void(const char*)> handler;
    {
        std::lock_guard<std::mutex> lock(faultMutex);
        handler = faultHandler;
    }
    if (handler) {
        handler(operation);
        return false;
    }
    std::fprintf(stderr,
                 "%s was called on a thread other than the main thread: only the main thread may reach "
                 "OpenGL, the windows and the cursor\n",
                 operation);
    std::fflush(stderr);
    std::abort();
}

void VideoSystem::SetThreadFaultHandlerForTests(std::function<void(const char* operation)> handler)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    faultHandler = std::move(handler);
}

void VideoSystem::RunOnMainThread(std::function<void()> work)
{
    if (OnMainThread()) {
        work();
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    queued.push_back(std::move(work));
}

void VideoSystem::RunQueuedWork()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        work.swap(queued);
    }
    for (auto& step : work)
        step();
}

} // namespace platform
