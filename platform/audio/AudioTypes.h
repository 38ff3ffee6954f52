#pragma once
// Plain values shared by the audio device, its buffers and their callers:
// result codes, status and capability flags, sample formats and lock regions.
#include <cstdint>
#include <memory>

namespace platform {

class AudioEvent;

// What every audio call answers. Ok is zero and every failure is negative, so
// a caller may test "below zero" as well as compare with a named code. Codes
// without a comment are never answered by the mixer itself: they complete the
// set that the engine turns into messages, and a test can inject them.
enum class AudioResult : int32_t {
    Ok = 0,
    Unsupported = -1,
    NoInterface = -2, // the asked-for part of the device does not exist (3D)
    Generic = -3,
    NoAggregation = -4,
    AccessDenied = -5,
    OutOfMemory = -6,  // the buffer memory could not be allocated
    InvalidParam = -7, // a size, offset, volume or format field is out of range
    Allocated = -8,
    ControlUnavailable = -9,   // the buffer was not created with the asked-for control
    InvalidCall = -10,         // the call is not valid in the object's current state
    PriorityLevelNeeded = -11, // the primary format needs AllowFormatChange first
    BadFormat = -12,           // the sample format is not one the mixer plays
    NoDriver = -13,            // there is no sound device at all
    AlreadyInitialized = -14,
    BufferLost = -15, // the buffer memory was lost and must be restored
    OtherAppHasPriority = -16,
    Uninitialized = -17,
};

inline bool Failed(AudioResult result)
{
    return static_cast<int32_t>(result) < 0;
}

// Bits of the status word of a buffer. A lost primary buffer answers exactly
// Lost, so a caller may compare the whole word with it.
enum AudioStatus : uint32_t {
    AudioStatusPlaying = 0x1,
    AudioStatusLost = 0x2,
    AudioStatusLooping = 0x4,
};

// Controls asked for when a buffer is created.
enum AudioBufferFlags : uint32_t {
    AudioBufferControlVolume = 0x1, // SetVolume is allowed
    AudioBufferControlNotify = 0x2, // position notifications are allowed
    AudioBufferControl3D = 0x4,     // accepted; the mixer has no 3D positioning
};

// Uncompressed PCM: 8-bit unsigned or 16-bit signed little-endian samples,
// one or two interleaved channels.
struct AudioFormat {
    uint16_t channels = 2;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;

    uint32_t BlockAlign() const { return uint32_t(channels) * bitsPerSample / 8; }
    uint32_t BytesPerSecond() const { return samplesPerSecond * BlockAlign(); }
    // One or two channels, 8 or 16 bits, 100 to 200000 samples per second.
    bool IsPlayable() const
    {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               samplesPerSecond >= 100 && samplesPerSecond <= 200000;
    }
};

// A secondary buffer: its controls, size in bytes and sample format.
struct AudioBufferDesc {
    uint32_t flags = AudioBufferControlVolume;
    uint32_t bytes = 0;
    AudioFormat format;
};

// The memory handed out by AudioBuffer::Lock. A range that runs past the end
// of the buffer comes in two parts: the tail of the buffer, then its start.
// The caller writes into both and hands the same value to Unlock; it may lower
// the byte counts to the amounts it actually wrote.
struct AudioLock {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

// One position notification: the event is signalled when the play cursor
// reaches or passes the byte offset. Offset 0 is reached when playback wraps
// from the end of the buffer to its start (or a one-shot buffer ends).
struct AudioNotifyPosition {
    uint32_t offset = 0;
    std::shared_ptr<AudioEvent> event;
};

// Where the mixed sound goes.
enum class AudioBackend {
    Speakers, // an SDL audio device; fails with NoDriver when SDL finds none
    ReadBack, // nothing is played: the caller pulls the mix with AudioDevice::MixInto
    None,     // no device at all: creation fails with NoDriver
};

struct AudioDeviceOptions {
    AudioBackend backend = AudioBackend::Speakers;
    // Output rate of the mix; the output is always interleaved stereo 16-bit.
    uint32_t mixRate = 44100;
};

// The calls through which a test can make the device fail (AudioDevice::InjectFailure).
enum class AudioCall {
    AllowFormatChange,
    CreatePrimaryBuffer,
    SetPrimaryFormat,
    CreateBuffer,
    DuplicateBuffer,
    SetNotificationPositions,
    Lock,
    Unlock,
    Play,
    Stop,
    SetCurrentPosition,
    GetCurrentPosition,
    SetVolume,
    GetStatus,
    Restore,
};

} // namespace platform
