#include "platform/signal/StopDeferral.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <signal.h>
#include <thread>

namespace platform {

namespace {

std::atomic<bool> holding{false};
// The thread that holds the server.
std::atomic<std::thread::id> holder{};
// A stop asked while held, made when the hold ends.
std::atomic<bool> stopWaiting{false};
// Held by the main thread while it starts a hold, and by a thread that stops
// the process: a stop and a hold's start never cross.
std::mutex holdMutex;

void OnTerminalStop(int)
{
    const int saved = errno;
    if (holding.load())
        stopWaiting.store(true);
    else
        raise(SIGSTOP);
    errno = saved;
}

} // namespace

void StopDeferral::Install()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction current {};
        if (sigaction(SIGTSTP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            return;
        struct sigaction action {};
        action.sa_handler = OnTerminalStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &action, nullptr);
    });
}

void StopDeferral::HoldBegins()
{
    std::lock_guard<std::mutex> lock(holdMutex);
    holder.store(std::this_thread::get_id());
    holding.store(true);
}

void StopDeferral::HoldEnds()
{
    holding.store(false);
    if (stopWaiting.load()) {
        raise(SIGSTOP);
        stopWaiting.store(false);
    }
}

void StopDeferral::Stop()
{
    {
        std::lock_guard<std::mutex> lock(holdMutex);
        // The holder itself stops where it is: a test asked it to stop
        // there, holding the server.
        if (!holding.load() || holder.load() == std::this_thread::get_id()) {
            // The process stops with the lock held: a hold cannot begin
            // before it is continued.
            raise(SIGSTOP);
            return;
        }
        stopWaiting.store(true);
    }
    // The main thread stops the process as it lets the server go, and says
    // so once the process goes on.
    while (stopWaiting.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace platform
