/*
 * Settles on one clock at construction and keeps to it until destruction, where a timer period
 * that was begun is ended again. Timers made here go through one table, which later deletes them.
 * Update takes the difference between the default timer's count and lastCount, so it must run once
 * per frame.
 */
#include "engine/core/TimeManager.h"

#include <algorithm>

#include "engine/core/Timer.h"
#include "platform/time/Time.h"

namespace VantorEngine {

TimeManager::TimeManager()
{
    uint32_t minimumPeriod = 0;
    if (platform::QueryTimerResolution(minimumPeriod)) {
        timerPeriod = minimumPeriod;
        platform::BeginTimerPeriod(timerPeriod);
    } else {
        timerPeriod = 0;
    }
    defaultTimer = CreateTimer(timerPeriod == 0, 0.0f);
}

TimeManager::~TimeManager()
{
    DeleteTimer(defaultTimer);
    defaultTimer = nullptr;
    timers.Clear();
    if (timerPeriod != 0)
        platform::EndTimerPeriod(timerPeriod);
}

Timer* TimeManager::CreateTimer(bool usePerformanceCounter, float seconds)
{
    auto* timer = new Timer;
    timer->usePerformanceCounter = usePerformanceCounter;
    // The frequency has to be set before Reset, which uses it to turn the seconds into counter
    // counts.
    if (usePerformanceCounter)
        timer->frequency = static_cast<int64_t>(platform::CounterFrequency());
    timer->paused = false;
    timer->Reset(seconds);
    RegisterTimer(timer);
    return timer;
}

void TimeManager::RegisterTimer(Timer* timer)
{
    timers.Add(timer);
}

void TimeManager::DeleteTimer(Timer* timer)
{
    // A timer that was never registered is not ours to delete.
    timers.Destroy(timer);
}

void TimeManager::Update()
{
    const int64_t count = defaultTimer->GetCount();
    frameTime = defaultTimer->SecondsBetween(lastCount, count);
    lastCount = count;

    frameCounter += 1;
    // The sum takes the frame time before it is clamped, so framesPerSecond follows real seconds.
    // What exceeds one second carries over: 1.004 leaves 0.004.
    secondAccumulator += frameTime;
    if (secondAccumulator >= 1.0f) {
        framesPerSecond = static_cast<uint32_t>(frameCounter);
        frameCounter = 0;
        secondAccumulator -= 1.0f;
    }

    // One long stall (loading, a dragged window) moves every animation by at
    // most 0.1 s.
    frameTime = std::clamp(frameTime, 0.001f, 0.1f);
}

} // namespace VantorEngine
