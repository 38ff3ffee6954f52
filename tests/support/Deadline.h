#pragma once
// A time limit for a test that waits or loops on something it does not
// control: the loop ends when the deadline passes, and the test fails there
// instead of hanging the run.
#include <chrono>

namespace TestSupport {

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds limit = std::chrono::seconds(10))
        : end(std::chrono::steady_clock::now() + limit)
    {}
    bool Passed() const { return std::chrono::steady_clock::now() >= end; }

private:
    std::chrono::steady_clock::time_point end;
};

} // namespace TestSupport
