#pragma once
// While it lives, the manual clock moves by itself, `pace` milliseconds every
// real millisecond (4 unless the test asks for another): for the logos' and
// the loader's waits while a game is made.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/time/Time.h"

namespace TestSupport {

class TickingClock {
public:
    explicit TickingClock(uint64_t pace = 4)
        : ticker([this, pace] {
              while (!stop) {
                  platform::AdvanceManualClock(pace * 1000000ull);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {}
    ~TickingClock()
    {
        stop = true;
        ticker.join();
    }
    TickingClock(const TickingClock&) = delete;
    TickingClock& operator=(const TickingClock&) = delete;

private:
    std::atomic<bool> stop{false};
    std::thread ticker;
};

} // namespace TestSupport
