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

class GameSoundTable {
public:
    static constexpr int32_t TrackCount = 6;
    static constexpr int32_t SoundCount = 53;

    // The names of the game sounds' files in "gamesounds", by number.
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
