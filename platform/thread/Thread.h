#pragma once
// A named worker thread and an event, for the loader threads of the program:
// the main thread starts one worker and polls whether it has ended.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class Thread {
public:
    Thread() = default;
    // Waits for a worker still running.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs body on a new thread carrying the name (seen by debuggers and
    // process listings). False when a worker started here has not been
    // joined yet, or the thread could not be created.
    bool Start(const std::string& name, std::function<void()> body);
    // Started and its body has not returned yet.
    bool IsRunning() const;
    // Its body has returned (false before any start).
    bool HasEnded() const;
    // Waits until the body has returned; nothing when no worker was started.
    void Join();
    const std::string& Name() const { return name; }

private:
    std::string name;
    std::thread worker;
    // Set by the worker as its last step, polled by the main thread.
    std::atomic<bool> ended{false};
};

class Event {
public:
    // A manual-reset event stays set until Reset; an automatic one is reset
    // by the wait that sees it set.
    explicit Event(bool manualReset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Waits until the event is set, at most timeoutMs milliseconds (0 only
    // looks). True when it was set.
    bool Wait(uint32_t timeoutMs);

private:
    const bool manualReset;
    bool set;
    std::mutex mutex;
    std::condition_variable changed;
};

} // namespace platform
