#pragma once
// The two volumes a profile carries, as the game's sound desk offers them:
// read when a profile is made, set when a profile's settings are applied.
namespace Corvalid {

class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;
    // Both clamp to [0, 1] and reach what is already playing.
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

} // namespace Corvalid
