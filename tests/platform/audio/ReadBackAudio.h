#pragma once
// A read-back audio device for tests: buffers are filled through Lock/Unlock
// and the mix is pulled frame by frame, with no real time involved.
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace AudioTest {

constexpr uint32_t MixRate = 44100;

// Little-endian bytes of 16-bit samples.
inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[i * 2] = uint8_t(uint16_t(samples[i]) & 0xFF);
        bytes[i * 2 + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return bytes;
}

class ReadBackAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::AudioDeviceOptions options;
        options.backend = platform::AudioBackend::ReadBack;
        options.mixRate = MixRate;
        ASSERT_EQ(platform::AudioDevice::Create(options, device), platform::AudioResult::Ok);
    }

    std::unique_ptr<platform::AudioBuffer> MakeBuffer(uint32_t bytes, uint16_t channels = 1, uint16_t bits = 16,
                                                      uint32_t rate = MixRate,
                                                      uint32_t flags = platform::AudioBufferControlVolume)
    {
        platform::AudioBufferDesc desc;
        desc.flags = flags;
        desc.bytes = bytes;
        desc.format.channels = channels;
        desc.format.bitsPerSample = bits;
        desc.format.samplesPerSecond = rate;
        std::unique_ptr<platform::AudioBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, buffer), platform::AudioResult::Ok);
        return buffer;
    }

    // Writes bytes at an offset through Lock/Unlock, wrapping past the end.
    static void Write(platform::AudioBuffer& buffer, uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        platform::AudioLock lock;
        ASSERT_EQ(buffer.Lock(offset, uint32_t(bytes.size()), lock), platform::AudioResult::Ok);
        std::memcpy(lock.first, bytes.data(), lock.firstBytes);
        if (lock.secondBytes > 0)
            std::memcpy(lock.second, bytes.data() + lock.firstBytes, lock.secondBytes);
        ASSERT_EQ(buffer.Unlock(lock), platform::AudioResult::Ok);
    }

    // A buffer of 16-bit samples at the mix rate, filled with them.
    std::unique_ptr<platform::AudioBuffer> MakeFilled(const std::vector<int16_t>& samples, uint16_t channels = 1)
    {
        auto buffer = MakeBuffer(uint32_t(samples.size() * 2), channels);
        Write(*buffer, 0, Bytes16(samples));
        return buffer;
    }

    // The next frames of the mix, interleaved left and right.
    std::vector<int16_t> Mix(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        EXPECT_EQ(device->MixInto(out.data(), frames), platform::AudioResult::Ok);
        return out;
    }

    // Left channel only.
    std::vector<int16_t> MixLeft(size_t frames)
    {
        const std::vector<int16_t> both = Mix(frames);
        std::vector<int16_t> left(frames);
        for (size_t i = 0; i < frames; ++i)
            left[i] = both[i * 2];
        return left;
    }

    static uint32_t Cursor(const platform::AudioBuffer& buffer)
    {
        uint32_t play = 0, write = 0;
        EXPECT_EQ(buffer.GetCurrentPosition(play, write), platform::AudioResult::Ok);
        return play;
    }

    static uint32_t Status(const platform::AudioBuffer& buffer)
    {
        uint32_t status = 0;
        EXPECT_EQ(buffer.GetStatus(status), platform::AudioResult::Ok);
        return status;
    }

    std::unique_ptr<platform::AudioDevice> device;
};

} // namespace AudioTest
