/*
 * Gives callers control over one voice of the mixer: its sample bytes, playback, position, volume
 * and notifications. The voice is added to the mixer on construction and removed on destruction,
 * and most operations are passed to the mixer as a callable that checks the voice's state before
 * changing it. Sample data is edited in two steps: Lock hands out a copy of a range and Unlock
 * writes it back, so the voice keeps its old bytes until then.
 */
#include "platform/audio/AudioBuffer.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int32_t SilentVolume = -10000;

// Volume is in hundredths of a decibel: 0 gives 1.0, -2000 gives 0.1, and -10000 is cut to exact
// silence.
float GainOf(int32_t volume)
{
    if (volume <= SilentVolume)
        return 0.0f;
    return float(std::pow(10.0, double(volume) / 2000.0));
}

} // namespace

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixerIn, std::shared_ptr<AudioVoice> voiceIn)
    : mixer(std::move(mixerIn)), voice(std::move(voiceIn))
{
    mixer->Add(voice);
}

AudioBuffer::~AudioBuffer()
{
    mixer->Remove(voice.get());
}

AudioResult AudioBuffer::Lock(uint32_t offset, uint32_t bytes, AudioLock& lock)
{
    lock = AudioLock{};
    return mixer->Run(AudioCall::Lock, [&] {
        if (voice->lost)
            return AudioResult::BufferLost;
        // One lock at a time: lockBytes and lockOffset describe a single range.
        if (locked)
            return AudioResult::InvalidCall;
        const uint32_t size = voice->Bytes();
        if (offset >= size || bytes == 0 || bytes > size)
            return AudioResult::InvalidParam;

        // The range wraps at the end of the buffer: with 1000 bytes, offset 900 and 300 bytes
        // wanted, the first part has 100 bytes and the second 200, taken from the start.
        const uint32_t firstBytes = std::min(bytes, size - offset);
        const uint32_t secondBytes = bytes - firstBytes;
        const uint8_t* data = voice->data->data();
        lockBytes.assign(data + offset, data + offset + firstBytes);
        lockBytes.insert(lockBytes.end(), data, data + secondBytes);

        // Pointers are taken only now, because the insert above may move the vector's storage.
        lock.first = lockBytes.data();
        lock.firstBytes = firstBytes;
        lock.second = secondBytes > 0 ? lockBytes.data() + firstBytes : nullptr;
        lock.secondBytes = secondBytes;
        lockOffset = offset;
        locked = true;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::Unlock(const AudioLock& lock)
{
    return mixer->Run(AudioCall::Unlock, [&] {
        if (!locked)
            return AudioResult::InvalidCall;
        const uint32_t size = voice->Bytes();
        // Rebuilds the split made by Lock from the copy's size and offset. The caller may pass
        // smaller counts to write back only part of each piece, but the pointers must be the ones
        // Lock gave out.
        const uint32_t lockedFirst = std::min(uint32_t(lockBytes.size()), size - lockOffset);
        const uint32_t lockedSecond = uint32_t(lockBytes.size()) - lockedFirst;
        if (lock.first != lockBytes.data() || lock.firstBytes > lockedFirst || lock.secondBytes > lockedSecond ||
            (lock.secondBytes > 0 && lock.second != lockBytes.data() + lockedFirst))
            return AudioResult::InvalidParam;
        // A rejected argument above leaves the lock held, so Unlock can be called again; a lost
        // buffer releases it and drops the edited bytes.
        locked = false;
        if (voice->lost)
            return AudioResult::BufferLost;

        uint8_t* data = voice->data->data();
        std::copy(lock.first, lock.first + lock.firstBytes, data + lockOffset);
        if (lock.secondBytes > 0)
            std::copy(lock.second, lock.second + lock.secondBytes, data);
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::Play(bool looping)
{
    return mixer->Run(AudioCall::Play, [&] {
        if (voice->lost)
            return AudioResult::BufferLost;
        // The position is left alone, so playback goes on from where Stop or SetCurrentPosition
        // left it.
        voice->playing = true;
        voice->looping = looping;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::Stop()
{
    return mixer->Run(AudioCall::Stop, [&] {
        voice->playing = false;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::SetCurrentPosition(uint32_t offset)
{
    return mixer->Run(AudioCall::SetCurrentPosition, [&] {
        if (offset >= voice->Bytes())
            return AudioResult::InvalidParam;
        const uint32_t frame = offset / voice->format.BlockAlign();
        // The position holds the whole frame in its upper 32 bits. With 4-byte frames, offset 10
        // rounds down to frame 2; an offset past the last whole frame goes back to 0.
        voice->position = frame < voice->frames ? uint64_t(frame) << 32 : 0;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::GetCurrentPosition(uint32_t& play, uint32_t& write) const
{
    return mixer->Run(AudioCall::GetCurrentPosition, [&] {
        // Both cursors report the same place; no write cursor runs ahead of the play cursor.
        play = write = voice->CursorBytes();
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::SetVolume(int32_t volume)
{
    return mixer->Run(AudioCall::SetVolume, [&] {
        if (!(voice->flags & AudioBufferControlVolume))
            return AudioResult::ControlUnavailable;
        if (volume < SilentVolume || volume > 0)
            return AudioResult::InvalidParam;
        voice->volume = volume;
        // Volume and gain must change together: GetVolume returns the first, and the second is its
        // linear form.
        voice->gain = GainOf(volume);
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::GetVolume(int32_t& volume) const
{
    // Takes the mixer's mutex itself instead of going through Run like its neighbours.
    std::lock_guard<std::mutex> guard(mixer->Mutex());
    if (!(voice->flags & AudioBufferControlVolume))
        return AudioResult::ControlUnavailable;
    volume = voice->volume;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::GetStatus(uint32_t& status) const
{
    status = 0;
    return mixer->Run(AudioCall::GetStatus, [&] {
        // The looping bit is reported only while playing, even though the voice keeps its looping
        // flag after Stop.
        if (voice->playing)
            status |= AudioStatusPlaying | (voice->looping ? AudioStatusLooping : 0u);
        if (voice->lost)
            status |= AudioStatusLost;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::Restore()
{
    return mixer->Run(AudioCall::Restore, [&] {
        // Clears only the lost mark; the sample bytes and the playing flag stay as they are.
        voice->lost = false;
        return AudioResult::Ok;
    });
}

AudioResult AudioBuffer::SetNotificationPositions(const std::vector<AudioNotifyPosition>& positions)
{
    return mixer->Run(AudioCall::SetNotificationPositions, [&] {
        if (!(voice->flags & AudioBufferControlNotify))
            return AudioResult::ControlUnavailable;
        if (voice->playing)
            return AudioResult::InvalidCall;
        // Counts whole frames only, so an offset in an incomplete last frame is refused.
        const uint32_t ring = voice->frames * voice->format.BlockAlign();
        for (const AudioNotifyPosition& position : positions) {
            if (position.offset >= ring || !position.event)
                return AudioResult::InvalidParam;
        }
        // Reached only when each position has passed, so a refused list leaves the former one in
        // place; an empty list clears it.
        voice->notifications = positions;
        return AudioResult::Ok;
    });
}

const AudioFormat& AudioBuffer::Format() const
{
    return voice->format;
}

uint32_t AudioBuffer::Bytes() const
{
    return voice->Bytes();
}

} // namespace platform
