#pragma once
// The device's own output buffer: it carries the output format the program
// asks for and can be lost and restored like any buffer. The mix itself always
// runs at the device's rate in stereo 16-bit; the primary format is kept and
// reported, and only decides nothing about the mix.
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>

namespace platform {

class AudioMixer;

class AudioPrimaryBuffer {
public:
    AudioPrimaryBuffer(const AudioPrimaryBuffer&) = delete;
    AudioPrimaryBuffer& operator=(const AudioPrimaryBuffer&) = delete;

    // Needs AudioDevice::AllowFormatChange first; the format must be playable.
    AudioResult SetFormat(const AudioFormat& format);
    AudioResult GetFormat(AudioFormat& format) const;
    // The status word is exactly AudioStatusLost while the buffer is lost, else 0.
    AudioResult GetStatus(uint32_t& status) const;
    AudioResult Restore();
    // The mixer has no 3D positioning: there is never a listener (NoInterface).
    AudioResult GetListener() const;

private:
    friend class AudioDevice;
    explicit AudioPrimaryBuffer(std::shared_ptr<AudioMixer> mixer);

    std::shared_ptr<AudioMixer> mixer;
};

} // namespace platform
