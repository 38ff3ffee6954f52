#pragma once
// The engine's sound services on a read-back audio device: the test writes
// sound files into a temporary install folder, plays them through the sound
// manager and pulls the mix frame by frame. The mix runs at the files' rate,
// so every output sample is exactly a sample of the file (times its gain).
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer_DS7.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/SoundSystem_DS7.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/folders/Folders.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

#include <memory>

namespace AudioTests {

constexpr uint32_t rate = 22050;

class ReadBackSound : public AudioTestBase {
protected:
    ReadBackSound()
    {
        platform::AudioDeviceOptions options;
        options.backend = platform::AudioBackend::ReadBack;
        options.mixRate = rate;
        platform::AudioDevice::SetDefaultOptions(options);
    }

    ~ReadBackSound() override
    {
        manager.reset();
        system.reset();
        platform::AudioDevice::SetDefaultOptions(platform::AudioDeviceOptions());
    }

    // Starts the sound system and the sound manager.
    void Start()
    {
        system = std::make_unique<VantorEngine::SoundSystem_DS7>(&log, &memory, &files, &config, nullptr, false);
        manager = std::make_unique<VantorEngine::SoundManager>(&log, &memory, &files, system.get());
    }

    // Writes a sound file under data/sounds.
    void WriteSound(const std::string& name, const std::string& bytes) { temp.Write("data/sounds/" + name, bytes); }

    // The next frames of the mix, left channel.
    std::vector<int16_t> Mix(size_t frames)
    {
        std::vector<int16_t> both(frames * 2);
        EXPECT_EQ(system->device->MixInto(both.data(), frames), platform::AudioResult::Ok);
        std::vector<int16_t> left(frames);
        for (size_t i = 0; i < frames; ++i)
            left[i] = both[i * 2];
        return left;
    }

    // Frames of the mix in steps of about one frame at 60 Hz, with the sound
    // manager's update after each step.
    std::vector<int16_t> Run(size_t frames, size_t step = rate / 60)
    {
        std::vector<int16_t> out;
        out.reserve(frames);
        while (out.size() < frames) {
            const std::vector<int16_t> part = Mix(std::min(step, frames - out.size()));
            out.insert(out.end(), part.begin(), part.end());
            manager->Update(true);
        }
        return out;
    }

    static VantorEngine::SoundBuffer_DS7* BufferOf(VantorEngine::Sound* sound)
    {
        return static_cast<VantorEngine::SoundBuffer_DS7*>(sound->buffer);
    }

    // The install folder is the temporary folder while the test runs.
    struct ProgramFolder {
        explicit ProgramFolder(const std::string& path) { platform::OverrideProgramFolder(path); }
        ~ProgramFolder() { platform::OverrideProgramFolder(""); }
    };

    TestSupport::TempFolder temp;
    ProgramFolder programFolder{temp.Path()};
    VantorEngine::FileManager files{&log, &memory, "", ""};
    VantorEngine::Config config{"", "test", &log, &memory, &files, "", false, false, false};
    std::unique_ptr<VantorEngine::SoundSystem_DS7> system;
    std::unique_ptr<VantorEngine::SoundManager> manager;
};

} // namespace AudioTests
