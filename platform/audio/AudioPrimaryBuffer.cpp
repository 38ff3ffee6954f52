/*
 * Keeps no state of its own: the primary format, the lost flag and the permission to change the
 * format live in the mixer, where every primary buffer of the device shares them under the mixer's
 * lock.
 */
#include "platform/audio/AudioPrimaryBuffer.h"

#include "platform/audio/AudioMixer.h"

namespace platform {

AudioPrimaryBuffer::AudioPrimaryBuffer(std::shared_ptr<AudioMixer> mixerIn) : mixer(std::move(mixerIn)) {}

AudioResult AudioPrimaryBuffer::SetFormat(const AudioFormat& format)
{
    return mixer->Run(AudioCall::SetPrimaryFormat, [&] {
        // Checked before the format, so without permission even an unplayable format answers
        // PriorityLevelNeeded.
        if (!mixer->formatChangeAllowed)
            return AudioResult::PriorityLevelNeeded;
        if (!format.IsPlayable())
            return AudioResult::BadFormat;
        mixer->primaryFormat = format;
        return AudioResult::Ok;
    });
}

AudioResult AudioPrimaryBuffer::GetFormat(AudioFormat& format) const
{
    std::lock_guard<std::mutex> guard(mixer->Mutex());
    format = mixer->primaryFormat;
    return AudioResult::Ok;
}

AudioResult AudioPrimaryBuffer::GetStatus(uint32_t& status) const
{
    // Set first, so an injected failure leaves 0 rather than the caller's old value.
    status = 0;
    return mixer->Run(AudioCall::GetStatus, [&] {
        status = mixer->primaryLost ? AudioStatusLost : 0u;
        return AudioResult::Ok;
    });
}

AudioResult AudioPrimaryBuffer::Restore()
{
    return mixer->Run(AudioCall::Restore, [&] {
        mixer->primaryLost = false;
        return AudioResult::Ok;
    });
}

AudioResult AudioPrimaryBuffer::GetListener() const
{
    return AudioResult::NoInterface;
}

} // namespace platform
