/*
 * Runs a body on a named thread whose end is flagged for polling, and lets threads wait for an
 * event kept as a flag under a mutex.
 */
#include "platform/thread/Thread.h"

#include <chrono>
#include <pthread.h>
#include <system_error>

namespace platform {

namespace {

// Linux keeps at most 15 characters of a thread's name.
void NameCurrentThread(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

} // namespace

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Join();
}

bool Thread::Start(const std::string& threadName, std::function<void()> body)
{
    // A thread whose body has returned is still joinable, so Join must come before another Start.
    if (worker.joinable())
        return false;
    name = threadName;
    ended.store(false);
    try {
        worker = std::thread([this, body = std::move(body)]() {
            NameCurrentThread(name);
            body();
            ended.store(true);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool Thread::IsRunning() const
{
    return worker.joinable() && !ended.load();
}

bool Thread::HasEnded() const
{
    return ended.load();
}

void Thread::Join()
{
    if (worker.joinable())
        worker.join();
}

Event::Event(bool manualResetEvent, bool initiallySet) : manualReset(manualResetEvent), set(initiallySet) {}

void Event::Set()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        set = true;
    }
    // All waiters wake, but without manual reset the first to get the mutex clears the flag and
    // the others wait on.
    changed.notify_all();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    set = false;
}

bool Event::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The flag is tested before waiting, so an event already set succeeds even with a timeout of
    // 0.
    if (!changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set; }))
        return false;
    if (!manualReset)
        set = false;
    return true;
}

} // namespace platform
