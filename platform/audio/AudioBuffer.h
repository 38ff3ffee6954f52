#pragma once
// A secondary buffer: sound data in one PCM format that the mixer plays once
// or in a loop, from a play cursor of its own, at a volume of its own.
// Buffers made by AudioDevice::DuplicateBuffer share the data of their source.
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioMixer;
struct AudioVoice;

class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // Hands out bytes [offset, offset + bytes) of the buffer for writing; a
    // range past the end continues at the start in the second region. The
    // regions hold the current data. One lock at a time per buffer.
    AudioResult Lock(uint32_t offset, uint32_t bytes, AudioLock& lock);
    // Writes the locked regions back into the buffer, as far as their counts go.
    AudioResult Unlock(const AudioLock& lock);

    // Starts playing from the cursor, or only changes the looping of a buffer
    // that plays already. A one-shot buffer stops at its end and rewinds.
    AudioResult Play(bool looping);
    // Stops playing; the cursor stays where it is.
    AudioResult Stop();
    AudioResult SetCurrentPosition(uint32_t offset);
    // The play cursor as a byte offset inside the buffer (always below its
    // size). The mixer reads data only while it mixes, so the write cursor is
    // the play cursor: anything from there on may be written.
    AudioResult GetCurrentPosition(uint32_t& play, uint32_t& write) const;

    // Volume in hundredths of a decibel, from -10000 (silence) to 0 (as
    // recorded); the gain is 10^(volume / 2000). Needs AudioBufferControlVolume.
    AudioResult SetVolume(int32_t volume);
    AudioResult GetVolume(int32_t& volume) const;

    // AudioStatusPlaying, AudioStatusLooping and AudioStatusLost bits.
    AudioResult GetStatus(uint32_t& status) const;
    // Gives a lost buffer its memory back (as silence): the owner refills it.
    AudioResult Restore();

    // Replaces the buffer's position notifications. Needs AudioBufferControlNotify
    // and a stopped buffer; every offset lies inside the buffer.
    AudioResult SetNotificationPositions(const std::vector<AudioNotifyPosition>& positions);

    const AudioFormat& Format() const;
    uint32_t Bytes() const;

private:
    friend class AudioDevice;
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioVoice> voice);

    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioVoice> voice;
    // Locked bytes are written here and copied in on Unlock, so the mixer
    // never reads memory that the engine is writing.
    std::vector<uint8_t> lockBytes;
    uint32_t lockOffset = 0;
    bool locked = false;
};

} // namespace platform
