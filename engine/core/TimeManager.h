#pragma once
// Chooses the clock for the whole run, derives the frame time and the frames
// per second from its default timer once per frame, and owns every timer
// registered with it.
#include "engine/core/SlotTable.h"

#include <cstdint>

namespace VantorEngine {

class Timer;

class TimeManager {
public:
    // Asks for the finest millisecond timer period; with one the default
    // timer runs on the millisecond clock, without one on the counter.
    TimeManager();
    // Deletes the default timer, then every timer still registered, and
    // releases the timer period.
    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // A new timer on the given clock, reset to the seconds and registered.
    Timer* CreateTimer(bool usePerformanceCounter, float seconds);
    // Takes ownership of a timer made elsewhere.
    void RegisterTimer(Timer* timer);
    // Deletes a registered timer; null and unregistered timers are ignored.
    void DeleteTimer(Timer* timer);
    // Once per frame: frame time and frames per second.
    void Update();

    uint32_t timerPeriod = 0;
    // Every registered timer, the default timer included.
    SlotTable<Timer> timers;
    Timer* defaultTimer = nullptr;
    // The default timer's reading at the previous update, in its clock's
    // counts, so that the frame time is a difference of whole counts.
    int64_t lastCount = 0;
    // Seconds of the last frame, clamped to [0.001, 0.1].
    float frameTime = 0.0f;
    uint32_t framesPerSecond = 0;
    int32_t frameCounter = 0;
    float secondAccumulator = 0.0f;
};

} // namespace VantorEngine
