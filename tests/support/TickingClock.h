#pragma once
// While it lives, the manual clock moves by itself (4 ms every real
// millisecond): for the logos' and the loader's waits while a game is made.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/time/Time.h"

namespace TestSupport {

class TickingClock {
public:
    TickingClock()
        : ticker([this] {
              while (!stop) {
                  platform::AdvanceManualClock(4000000ull);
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
