/*
 * Brings up the audio device in fixed steps and then acts as the factory for the sounds and
 * buffers that play on it. A failed step goes through Fail, which logs, releases what exists so
 * far and throws; only a missing 3D listener is tolerated. Once running, Refresh is the per-frame
 * upkeep, and CheckResult turns device results into log lines. Sounds keep a raw pointer to this
 * object, so they must be gone before it is.
 */
#include "engine/audio/SoundSystem_DS7.h"

#include "engine/audio/SoundBuffer_DS7.h"
#include "engine/audio/Sound_DS7.h"
#include "engine/core/EngineVariables.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPrimaryBuffer.h"

namespace VantorEngine {

namespace {

// Gives the fixed text for a known device result, or null for one without a text, which
// CheckResult takes as its cue to print the number. The strings are literals, so the caller must
// not free them.
const char* ResultText(platform::AudioResult result)
{
    using platform::AudioResult;
    switch (result) {
    case AudioResult::Unsupported:
        return "The function called is not supported at this time.";
    case AudioResult::NoInterface:
        return "The requested COM interface is not available.";
    case AudioResult::Generic:
        return "An undetermined error occurred inside the DirectSound subsystem.";
    case AudioResult::NoAggregation:
        return "The object does not support aggregation.";
    case AudioResult::AccessDenied:
        return "The request failed because access was denied.";
    case AudioResult::OutOfMemory:
        return "The DirectSound subsystem could not allocate sufficient memory to complete the caller's request.";
    case AudioResult::InvalidParam:
        return "An invalid parameter was passed to the returning function.";
    case AudioResult::Allocated:
        return "The request failed because resources, such as a priority level, were already in use by another "
               "caller.";
    case AudioResult::ControlUnavailable:
        return "The buffer control (volume, pan, and so on) requested by the caller is not available.";
    case AudioResult::InvalidCall:
        return "This function is not valid for the current state of this object.";
    case AudioResult::PriorityLevelNeeded:
        return "The caller does not have the priority level required for the function to succeed.";
    case AudioResult::BadFormat:
        return "The specified wave format is not supported.";
    case AudioResult::NoDriver:
        return "No sound driver is available for use.";
    case AudioResult::AlreadyInitialized:
        return "The object is already initialized.";
    case AudioResult::BufferLost:
        return "The buffer memory has been lost and must be restored.";
    case AudioResult::OtherAppHasPriority:
        return "Another application has a higher priority level, preventing this call from succeeding.";
    case AudioResult::Uninitialized:
        return "The IDirectSound::Initialize method has not been called or has not been called successfully before "
               "other methods were called.";
    default:
        return nullptr;
    }
}

} // namespace

SoundSystem_DS7::SoundSystem_DS7(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config,
                                 Window* window, bool use3DSound)
    : SoundSystem(log, memoryManager, fileManager, config), use3DSound(use3DSound), window(window)
{
    log->Message("\nInitialization of DirectSound Subsystem:");

    log->Message("...Creating a device...");
    if (platform::Failed(platform::AudioDevice::Create(device)))
        Fail("Failed to create a device");

    log->Message("...Set cooperative level...");
    // DirectSound lets only a caller with the priority level change the primary buffer's format,
    // so this step comes before SetFormat.
    if (platform::Failed(device->AllowFormatChange()))
        Fail("Failed to set cooperative level");

    log->Message("...Create primary buffer...");
    if (platform::Failed(device->CreatePrimaryBuffer(primaryBuffer)))
        Fail("Failed to create primary buffer");

    log->Message("...Set primary buffer format...");
    platform::AudioFormat format;
    // Stereo at 16 bits makes 4 bytes per sample frame, so 22050 frames come to 88200 bytes per
    // second.
    format.channels = 2;
    format.samplesPerSecond = 22050;
    format.bitsPerSample = 16;
    if (platform::Failed(primaryBuffer->SetFormat(format)))
        Fail("Failed to set primary buffer format");

    // The parameter hides the member of the same name; this-> is needed so that the fallback below
    // changes the member and not just the argument.
    if (this->use3DSound) {
        log->Message("...Get the 3D listener from the primary buffer...");
        // The mixer has no 3D positioning: without a listener the sounds play
        // without 3D control.
        if (platform::Failed(primaryBuffer->GetListener())) {
            log->Error("Failed to get the 3D listener from the primary buffer");
            this->use3DSound = false;
        }
    }

    log->Message("");
    // The base constructor leaves the listener's vectors at zero, which gives no direction; this
    // sets a usable orientation.
    ResetListener();
}

SoundSystem_DS7::~SoundSystem_DS7()
{
    Release();
}

// Ends a failed construction. The destructor does not run for an object whose constructor throws,
// so Release is called here. The error text has already been logged, which is why the exception
// carries none.
void SoundSystem_DS7::Fail(const std::string& text)
{
    log->Error(text);
    Release();
    throw Error("");
}

// Works on a partly built system, since each member is tested before it is released. The primary
// buffer goes before the device that created it.
void SoundSystem_DS7::Release()
{
    log->Message("DirectSound system destroying:");
    if (primaryBuffer) {
        log->Message("...Releasing primary buffer...");
        primaryBuffer.reset();
    }
    if (device) {
        log->Message("...Releasing device...");
        device.reset();
    }
}

void SoundSystem_DS7::Refresh()
{
    SetVolume(engineVariables->s_volume);
    uint32_t status = 0;
    // A failed status query is only logged, and the frame goes on with status as it stands.
    CheckResult("SoundSystem_DS7::Refresh", primaryBuffer->GetStatus(status));
    // The outcome of Restore is not looked at; a buffer still reported lost is tried again on the
    // next Refresh.
    if (status == platform::AudioStatusLost)
        primaryBuffer->Restore();
}

Sound* SoundSystem_DS7::CreateSound(const std::string& name)
{
    // bufferTable is null until a SoundManager has been constructed over this system, so sounds
    // are to be created after that.
    return new Sound_DS7(log, memoryManager, bufferTable, this, name);
}

Sound* SoundSystem_DS7::CloneSound(Sound* sound)
{
    // The cast is unchecked: the sound must be a Sound_DS7. The caller owns the copy, which is not
    // entered in the sound manager's table here.
    return new Sound_DS7(*static_cast<Sound_DS7*>(sound));
}

SoundBuffer* SoundSystem_DS7::CreateSoundBuffer(const std::string& name)
{
    return new SoundBuffer_DS7(log, memoryManager, fileManager, this, name);
}

SoundBuffer* SoundSystem_DS7::DuplicateSoundBuffer(SoundBuffer* source)
{
    // The source must be a SoundBuffer_DS7, as the cast does not check it.
    return new SoundBuffer_DS7(static_cast<SoundBuffer_DS7*>(source));
}

void SoundSystem_DS7::CheckResult(const std::string& context, platform::AudioResult result)
{
    if (result == platform::AudioResult::Ok)
        return;
    const char* known = ResultText(result);
    // The code is printed as a signed decimal, so a result with the bits 0x80000001 shows as
    // -2147483647.
    const std::string text =
        known ? std::string(known) : "Unknown error (Code: " + std::to_string(static_cast<int32_t>(result)) + ")";
    log->Error("DirectSound Subsystem (" + context + "): " + text);
}

} // namespace VantorEngine
