#pragma once
// The mixer's state of one secondary buffer. Guarded by the mixer's lock.
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct AudioVoice {
    AudioFormat format;
    uint32_t flags = 0;
    // Shared by a buffer and its duplicates.
    std::shared_ptr<std::vector<uint8_t>> data;
    uint32_t frames = 0;
    // Play position in frames, 32.32 fixed point, always kept below frames:
    // it never grows with playing time, so hours of looping lose nothing.
    uint64_t position = 0;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    int32_t volume = 0;
    float gain = 1.0f;
    std::vector<AudioNotifyPosition> notifications;

    uint32_t Bytes() const { return uint32_t(data->size()); }
    uint32_t CursorBytes() const { return uint32_t(position >> 32) * format.BlockAlign(); }
};

} // namespace platform
