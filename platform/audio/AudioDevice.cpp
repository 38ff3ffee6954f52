/*
 * Sets up the sound output around a shared mixer and creates the buffers whose voices that mixer
 * plays. Create checks the options and builds the mixer; a read-back device is then complete,
 * while a speaker device also opens an SDL output whose callback pulls frames through FeedOutput.
 * Buffers receive a shared pointer to the mixer, so it can outlive the device. Device calls that
 * answer a result mostly enter the mixer through Run, which takes its lock and lets an injected
 * failure answer first.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPrimaryBuffer.h"
#include "platform/audio/AudioVoice.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <new>

namespace platform {

namespace {

constexpr uint32_t LargestBuffer = 0x0FFFFFFF;

// Guards defaultOptions alone; activeDevice is atomic and is read without it.
std::mutex defaultOptionsMutex;
AudioDeviceOptions defaultOptions;
std::atomic<AudioDevice*> activeDevice{nullptr};

} // namespace

AudioResult AudioDevice::Create(std::unique_ptr<AudioDevice>& device)
{
    AudioDeviceOptions options;
    {
        std::lock_guard<std::mutex> guard(defaultOptionsMutex);
        options = defaultOptions;
    }
    return Create(options, device);
}

AudioResult AudioDevice::Create(const AudioDeviceOptions& options, std::unique_ptr<AudioDevice>& device)
{
    // Destroys the device the caller still held before a new one opens, so its output closes first
    // and its destructor cannot clear the new active pointer. After a failure the caller is left
    // with null.
    device.reset();
    if (options.mixRate < 8000 || options.mixRate > 192000)
        return AudioResult::InvalidParam;
    if (options.backend == AudioBackend::None)
        return AudioResult::NoDriver;

    auto mixer = std::make_shared<AudioMixer>(options.mixRate);
    if (options.backend == AudioBackend::ReadBack) {
        device.reset(new AudioDevice(AudioBackend::ReadBack, std::move(mixer)));
        return AudioResult::Ok;
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return AudioResult::NoDriver;
    // The callback asks for 1024 frames at a time, about 23 ms at 44100 Hz.
    SDL_AudioSpec wanted{};
    wanted.freq = int(options.mixRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::FeedOutput;
    // A raw pointer suffices: the device holds the mixer and closes the output before releasing
    // it. Moving the shared pointer below leaves the mixer's address unchanged.
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our stereo 16-bit mix to whatever the hardware wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        // Balances the successful SDL_InitSubSystem, since no device will exist whose destructor
        // could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioResult::NoDriver;
    }
    device.reset(new AudioDevice(AudioBackend::Speakers, std::move(mixer)));
    device->outputId = id;
    // SDL opens the output paused, so callbacks start here, once the device owns the mixer and
    // knows its outputId.
    SDL_PauseAudioDevice(id, 0);
    return AudioResult::Ok;
}

void AudioDevice::SetDefaultOptions(const AudioDeviceOptions& options)
{
    std::lock_guard<std::mutex> guard(defaultOptionsMutex);
    defaultOptions = options;
}

AudioDevice* AudioDevice::Active()
{
    return activeDevice.load();
}

AudioDevice::AudioDevice(AudioBackend backendIn, std::shared_ptr<AudioMixer> mixerIn)
    : backend(backendIn), mixer(std::move(mixerIn))
{
    activeDevice.store(this);
}

AudioDevice::~AudioDevice()
{
    // Closing the output waits for a running callback, so the mixer is no
    // longer reached from the audio thread afterwards.
    if (outputId != 0) {
        SDL_CloseAudioDevice(outputId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioDevice* self = this;
    // Clears the pointer if it still names this device; a device created later stays active.
    activeDevice.compare_exchange_strong(self, nullptr);
}

void AudioDevice::FeedOutput(void* mixer, uint8_t* stream, int bytes)
{
    // A stereo 16-bit frame takes 4 bytes, so 4096 bytes ask for 1024 frames.
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4);
}

AudioResult AudioDevice::AllowFormatChange()
{
    return mixer->Run(AudioCall::AllowFormatChange, [&] {
        mixer->formatChangeAllowed = true;
        return AudioResult::Ok;
    });
}

AudioResult AudioDevice::CreatePrimaryBuffer(std::unique_ptr<AudioPrimaryBuffer>& buffer)
{
    buffer.reset();
    return mixer->Run(AudioCall::CreatePrimaryBuffer, [&] {
        buffer.reset(new AudioPrimaryBuffer(mixer));
        return AudioResult::Ok;
    });
}

AudioResult AudioDevice::CreateBuffer(const AudioBufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer)
{
    buffer.reset();
    // The memory is allocated outside the mixer's lock, so as not to hold up the output.
    if (const AudioResult failure = mixer->Run(AudioCall::CreateBuffer, [] { return AudioResult::Ok; });
        failure != AudioResult::Ok)
        return failure;
    if (!desc.format.IsPlayable())
        return AudioResult::BadFormat;
    if (desc.bytes == 0 || desc.bytes > LargestBuffer)
        return AudioResult::InvalidParam;

    // The mixer does not know this voice yet, so it can be filled in without the lock.
    auto voice = std::make_shared<AudioVoice>();
    voice->format = desc.format;
    voice->flags = desc.flags;
    try {
        // Unsigned 8-bit samples have their zero level at 128, which ReadSample turns into 0.0;
        // signed 16-bit silence is zero bytes.
        const uint8_t silence = desc.format.bitsPerSample == 8 ? 0x80 : 0;
        voice->data = std::make_shared<std::vector<uint8_t>>(desc.bytes, silence);
    } catch (const std::bad_alloc&) {
        return AudioResult::OutOfMemory;
    }
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, and
    // the last 2 bytes are not played.
    voice->frames = desc.bytes / desc.format.BlockAlign();
    buffer.reset(new AudioBuffer(mixer, std::move(voice)));
    return AudioResult::Ok;
}

AudioResult AudioDevice::DuplicateBuffer(const AudioBuffer& source, std::unique_ptr<AudioBuffer>& buffer)
{
    buffer.reset();
    auto voice = std::make_shared<AudioVoice>();
    const AudioResult result = mixer->Run(AudioCall::DuplicateBuffer, [&] {
        // A buffer of another device has its voice guarded by another mixer's lock, so it is
        // refused before the voice is read.
        if (source.mixer != mixer)
            return AudioResult::InvalidParam;
        const AudioVoice& original = *source.voice;
        voice->format = original.format;
        voice->flags = original.flags;
        // Copies the pointer, not the samples, so both voices play the same bytes. Position,
        // playing, looping and notifications keep their defaults.
        voice->data = original.data;
        voice->frames = original.frames;
        voice->volume = original.volume;
        voice->gain = original.gain;
        voice->lost = original.lost;
        return AudioResult::Ok;
    });
    // The new buffer joins the mixer under its own lock.
    if (result == AudioResult::Ok)
        buffer.reset(new AudioBuffer(mixer, std::move(voice)));
    return result;
}

uint32_t AudioDevice::MixRate() const
{
    return mixer->MixRate();
}

AudioResult AudioDevice::MixInto(int16_t* out, size_t frames)
{
    // With speakers the SDL callback already pulls the mix; a second reader would move the cursors
    // on and take frames away from the output.
    if (backend != AudioBackend::ReadBack)
        return AudioResult::InvalidCall;
    mixer->Mix(out, frames);
    return AudioResult::Ok;
}

void AudioDevice::LoseBuffers()
{
    mixer->LoseEverything();
}

void AudioDevice::InjectFailure(AudioCall call, AudioResult result)
{
    mixer->InjectFailure(call, result);
}

} // namespace platform
