#pragma once
// The one sound device of the process: an SDL audio output fed by our own
// mixer, or (for tests) a read-back output that plays nothing and hands the
// mix to the caller, or no device at all.
#include "platform/audio/AudioTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class AudioBuffer;
class AudioMixer;
class AudioPrimaryBuffer;

class AudioDevice {
public:
    // Opens the device with the process-wide options (SetDefaultOptions).
    // NoDriver when there is no sound device: the program then runs silent.
    // InvalidParam for a mix rate outside 8000 to 192000.
    static AudioResult Create(std::unique_ptr<AudioDevice>& device);
    static AudioResult Create(const AudioDeviceOptions& options, std::unique_ptr<AudioDevice>& device);

    // Test seam: the options that Create without options uses from now on
    // (a read-back device, or none at all).
    static void SetDefaultOptions(const AudioDeviceOptions& options);
    // Test seam: the device that is open now, or null; there is one per process.
    static AudioDevice* Active();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Allows the program to set the primary buffer's format from now on.
    AudioResult AllowFormatChange();
    AudioResult CreatePrimaryBuffer(std::unique_ptr<AudioPrimaryBuffer>& buffer);
    // A silent, stopped buffer of desc.bytes bytes (below 0x10000000) in a
    // playable format, at volume 0.
    AudioResult CreateBuffer(const AudioBufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer);
    // A buffer that shares the source's data, with its own cursor (at the
    // start, stopped), the source's volume and no notifications.
    AudioResult DuplicateBuffer(const AudioBuffer& source, std::unique_ptr<AudioBuffer>& buffer);

    AudioBackend Backend() const { return backend; }
    // Rate of the mixed output, which is interleaved stereo 16-bit.
    uint32_t MixRate() const;

    // Test seam, read-back devices only (InvalidCall otherwise): mixes the
    // next frames into out (two samples per frame) and moves the cursors on.
    AudioResult MixInto(int16_t* out, size_t frames);
    // Test seam: the primary buffer and every secondary buffer lose their memory.
    void LoseBuffers();
    // Test seam: the next call of the kind on this device or its buffers answers result.
    void InjectFailure(AudioCall call, AudioResult result);

private:
    AudioDevice(AudioBackend backend, std::shared_ptr<AudioMixer> mixer);
    static void FeedOutput(void* mixer, uint8_t* stream, int bytes);

    const AudioBackend backend;
    std::shared_ptr<AudioMixer> mixer;
    uint32_t outputId = 0;
};

} // namespace platform
