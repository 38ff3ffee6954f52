#pragma once
// The clock of a model's animation, counted in frames. It plays one named
// frame range, once or in a loop, and each update yields the two frames to
// blend and the weight of the second. Owners play a range by writing range,
// time (0 to rewind), loop and playing, and may change speed at any time.
#include <cstdint>
#include <map>

namespace VantorEngine {

class Log;
class MemoryManager;
class TimeManager;

class AnimationController {
public:
    struct Range {
        uint32_t first;
        uint32_t last;
    };
    // The whole animation, 0 .. frame count - 1.
    static constexpr uint32_t WholeAnimation = 0xFFFFFFFFu;

    AnimationController(uint32_t frameCount, Log* log, MemoryManager* memoryManager, TimeManager* timeManager);

    // Adds the range unless the id is already present (an existing range
    // keeps its frames).
    void AddRange(uint32_t id, uint32_t first, uint32_t last);
    // Advances the clock by the frame time and computes currentFrame,
    // nextFrame and blend. Ranges are played clamped to the model's frames:
    // owners add fixed ranges (0 to 10, say) to any model, and a model with no
    // frames plays frame 0.
    void Update();

    Log* log;
    MemoryManager* memoryManager;
    TimeManager* timeManager;
    uint32_t frameCount;
    // Frames per second.
    float speed = 0.0f;
    // Position in frames within the current range, from its first frame.
    float time = 0.0f;
    uint8_t loop = 0;
    uint8_t playing = 0;
    std::map<uint32_t, Range> ranges;
    uint32_t range = WholeAnimation;
    uint32_t currentFrame = 0;
    uint32_t nextFrame = 0;
    // Weight of nextFrame, 0 <= blend < 1.
    float blend = 0.0f;
};

} // namespace VantorEngine
