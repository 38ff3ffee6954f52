#include "engine/render/AnimationController.h"

#include "engine/core/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine {

AnimationController::AnimationController(uint32_t frameCount, Log* log, MemoryManager* memoryManager,
                                         TimeManager* timeManager)
    : log(log), memoryManager(memoryManager), timeManager(timeManager), frameCount(frameCount)
{
    ranges[WholeAnimation] = Range{0, frameCount - 1};
}

void AnimationController::AddRange(uint32_t id, uint32_t first, uint32_t last)
{
    ranges.emplace(id, Range{first, last});
}

void AnimationController::Update()
{
    // An id never added plays frame 0 from now on.
    const Range stored = ranges.emplace(range, Range{0, 0}).first->second;
    // The range as played: within the model's frames and never reversed, so
    // that n is at least 1.
    const uint32_t lastFrame = frameCount > 0 ? frameCount - 1 : 0;
    const uint32_t first = std::min(stored.first, lastFrame);
    const uint32_t last = std::max(first, std::min(stored.last, lastFrame));
    const uint32_t n = last - first + 1;

    currentFrame = nextFrame = 0;
    blend = 0.0f;

    if (playing && timeManager)
        time += timeManager->frameTime * speed;
    // The clock runs forward from 0: a negative, infinite or undefined time
    // (from a negative speed or an owner's write) restarts the range.
    if (!(time >= 0.0f) || !std::isfinite(time))
        time = 0.0f;

    if (!loop && static_cast<float>(n) <= time + 1.0f) {
        currentFrame = n - 1;
        nextFrame = 0;
        time = static_cast<float>(n - 1);
        playing = 0;
    } else {
        // A looping range repeats every n - 1 frames: its last frame is only
        // ever the next frame of the one before it, so it ends where it starts.
        if (n > 1 && time >= static_cast<float>(n - 1))
            time = std::fmod(time, static_cast<float>(n - 1));
        // Only a one-frame range keeps a time past its end; it shows its one
        // frame whatever the time.
        const float whole = std::floor(time);
        blend = time - whole;
        const uint32_t c = n > 1 ? static_cast<uint32_t>(whole) : 0;
        currentFrame = c;
        nextFrame = c + 1 >= n ? 0 : c + 1;
    }
    currentFrame += first;
    nextFrame += first;
}

} // namespace VantorEngine
