#pragma once
// The sound system on the platform's audio device: it owns the device and the
// primary buffer, makes the device's sounds and buffers, and is the one place
// where device results become log lines.
#include "engine/audio/SoundSystem.h"
#include "platform/audio/AudioTypes.h"

#include <memory>

namespace platform {
class AudioDevice;
class AudioPrimaryBuffer;
} // namespace platform

namespace VantorEngine {

class Window;

class SoundSystem_DS7 : public SoundSystem {
public:
    // Opens the device, takes the priority level, creates the primary buffer
    // and sets its format, logging each step. Throws Error with an empty
    // message when one of them fails (the engine then runs silent). The window
    // may be null: the device needs nothing of it.
    SoundSystem_DS7(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config, Window* window,
                    bool use3DSound);
    ~SoundSystem_DS7() override;

    // Clamps s_volume and restores a lost primary buffer.
    void Refresh() override;
    Sound* CreateSound(const std::string& name) override;
    Sound* CloneSound(Sound* sound) override;
    SoundBuffer* CreateSoundBuffer(const std::string& name) override;
    SoundBuffer* DuplicateSoundBuffer(SoundBuffer* source) override;

    // Logs any result other than Ok as an error naming the context; nothing
    // is thrown or returned.
    void CheckResult(const std::string& context, platform::AudioResult result);

    bool use3DSound;
    Window* window;
    std::unique_ptr<platform::AudioDevice> device;
    std::unique_ptr<platform::AudioPrimaryBuffer> primaryBuffer;

private:
    [[noreturn]] void Fail(const std::string& text);
    void Release();
};

} // namespace VantorEngine
