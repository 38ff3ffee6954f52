#pragma once
// The game's music tracks and sounds as the sound desk knows them: which file
// each number plays, how many voices a sound has and which loop. The game
// adds them all once its objects are loaded; the screensaver's full-screen
// run adds only the menu music.
#include <cstdint>
#include <string>
#include <vector>

namespace GameTools {

class GameSounds;

// The game's sounds by number, in the order of their files; the sound desk
// plays them by these numbers.
enum SoundId : int32_t {
    SoundLevelCreation = 0,
    SoundHitHardBrick,
    SoundHitUnbreakableBrick,
    SoundHitChest,
    SoundBallHitTeleport,
    SoundCrashSimpleBrick0, // 0, 1 and 2 in turn
    SoundCrashSimpleBrick1,
    SoundCrashSimpleBrick2,
    SoundCrashHardBrick,
    SoundCrashUnbreakableBrick,
    SoundCrashExplosiveBrick,
    SoundCrashBallKeeper,
    SoundCrashRocketBlock,
    SoundCrashRailBlock,
    SoundCrashMineBlock,
    SoundCrashChest,
    SoundBallHitBat,
    SoundBallHitFieldSimple0, // 0, 1 and 2 in turn
    SoundBallHitFieldSimple1,
    SoundBallHitFieldSimple2,
    SoundBallHitFieldSuper0, // 0, 1 and 2 in turn
    SoundBallHitFieldSuper1,
    SoundBallHitFieldSuper2,
    SoundBallHitBarrier,
    SoundBallLost,
    SoundBonusCreation,
    SoundBonusLife, // the caught bonus of type 0; the types 1 to 9 follow
    SoundBonusBatIncrease,
    SoundBonusBatDecrease,
    SoundBonusBallsSpeedUp,
    SoundBonusBallsSlowDown,
    SoundBonusBallsSplit,
    SoundBonusBallsSuper,
    SoundBonusBarrier,
    SoundBonusTorpedo,
    SoundBonusRocket,
    SoundBonusDiamond,
    SoundBonusPearl,
    SoundBonusEmerald,
    SoundTorpedoShot, // the gun of type 0; the rocket and rail guns follow
    SoundRocketShot,
    SoundRailShot,
    SoundTorpedoHitField,
    SoundRocketHitField,
    SoundRocketHitBat,
    SoundRailHitField,
    SoundBarrierCreation,
    SoundBarrierDestruction,
    SoundBatCreation,
    SoundBatDestruction,
    SoundMineDestruction,
    SoundVolumeSlider, // the options windows' volume sliders, looping
    SoundChargeScore,  // the end-of-level tallies' count-up, looping
    SoundCount
};

class GameSoundTable {
public:
    static constexpr int32_t TrackCount = 6;

    // The names of the files in "gamesounds" of the sounds up to
    // SoundMineDestruction, by number.
    static std::vector<std::string> GameSoundNames();
    // The music tracks' files below "data\sounds", by number.
    static std::vector<std::string> MusicFiles();

    // The six tracks, then the game sounds in their order, the score tally's
    // and the volume slider's last.
    static void AddAll(GameSounds* sounds);
    static void RemoveAll(GameSounds* sounds);
    // The menu music alone, looping.
    static void AddMenuMusic(GameSounds* sounds);
    static void RemoveMenuMusic(GameSounds* sounds);
};

} // namespace GameTools
