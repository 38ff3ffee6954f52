#pragma once
// Changes a test seam of the program (a folder override, a failure switch, a
// sink) for one scope and puts it back when the scope ends, however the test
// leaves it: a failed assertion cannot leave the seam changed for the tests
// that run after it in the same process.
#include <functional>
#include <utility>

namespace TestSupport {

class ScopedSeam {
public:
    ScopedSeam(const std::function<void()>& change, std::function<void()> restore) : restore(std::move(restore))
    {
        change();
    }
    ~ScopedSeam() { restore(); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    std::function<void()> restore;
};

} // namespace TestSupport
