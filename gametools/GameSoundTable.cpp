/*
 * Holds the game's fixed lists of music and sound files and enters them into a GameSounds object
 * or removes them again. Tracks and sounds are addressed by number, and the position in a list is
 * that number, so order matters in both tables. AddAll and RemoveAll handle the whole set; the
 * menu music pair handles track 0 alone, under the same number. The two name lists come from the
 * same tables, so they follow any change made there.
 */
#include "gametools/GameSoundTable.h"

#include "gametools/GameSounds.h"

#include <iterator>
#include <utility>

namespace GameTools {

namespace {

// Music tracks of the game: file and looping, by track number.
const std::pair<const char*, bool> GameMusic[GameSoundTable::TrackCount] = {
    {"music\\menu.ogg", true},
    {"music\\game.ogg", true},
    {"music\\level_complete.ogg", false},
    {"music\\stage_complete.ogg", false},
    {"music\\game_complete.ogg", false},
    {"music\\game_over.ogg", false},
};

// The files in "gamesounds" of the sounds up to SoundMineDestruction, by number.
const char* const GameSoundFiles[] = {
    "level_creation",
    "hit_hard_brick",
    "hit_unbreakable_brick",
    "hit_chest",
    "ball_hit_teleport",
    "crash_simple_brick_0",
    "crash_simple_brick_1",
    "crash_simple_brick_2",
    "crash_hard_brick",
    "crash_unbreakable_brick",
    "crash_explosive_brick",
    "crash_ballkeeper",
    "crash_rocket_block",
    "crash_rail_block",
    "crash_mine_block",
    "crash_chest",
    "ball_hit_bat",
    "ball_hit_field_simple_0",
    "ball_hit_field_simple_1",
    "ball_hit_field_simple_2",
    "ball_hit_field_super_0",
    "ball_hit_field_super_1",
    "ball_hit_field_super_2",
    "ball_hit_barrier",
    "ball_losed",
    "bonus_creation",
    "bonus_life",
    "bonus_bat_increase",
    "bonus_bat_decrease",
    "bonus_balls_speed_up",
    "bonus_balls_slow_down",
    "bonus_balls_split",
    "bonus_balls_super",
    "bonus_barrier",
    "bonus_torpedo",
    "bonus_rocket",
    "bonus_diamond",
    "bonus_pearl",
    "bonus_emerald",
    "torpedo_shot",
    "rocket_shot",
    "rail_shot",
    "torpedo_hit_field",
    "rocket_hit_field",
    "rocket_hit_bat",
    "rail_hit_field",
    "barrier_creation",
    "barrier_destruction",
    "bat_creation",
    "bat_destruction",
    "mine_destruction",
};
// Checks the count only. Two swapped names would still compile and play each other's sound, so a
// new entry must go at the position of its number.
static_assert(std::size(GameSoundFiles) == SoundMineDestruction + 1, "one file for every sound up to the mines'");

// Sounds that may overlap themselves get two voices.
int32_t VoicesOf(int32_t id)
{
    for (int32_t twice :
         {SoundLevelCreation, SoundHitHardBrick, SoundHitUnbreakableBrick, SoundHitChest, SoundBallHitTeleport,
          SoundCrashHardBrick, SoundCrashUnbreakableBrick, SoundCrashExplosiveBrick, SoundBallHitBat,
          SoundBonusCreation, SoundTorpedoShot, SoundRocketShot})
        if (id == twice)
            return 2;
    return 1;
}

} // namespace

std::vector<std::string> GameSoundTable::GameSoundNames()
{
    // Bare names, without the folder and ".ogg" that AddAll puts around them; MusicFiles, by
    // contrast, returns complete relative paths.
    return std::vector<std::string>(std::begin(GameSoundFiles), std::end(GameSoundFiles));
}

std::vector<std::string> GameSoundTable::MusicFiles()
{
    std::vector<std::string> files;
    for (const auto& track : GameMusic)
        files.push_back(track.first);
    return files;
}

void GameSoundTable::AddAll(GameSounds* sounds)
{
    for (int32_t track = 0; track < TrackCount; ++track)
        sounds->AddMusicTrack(track, GameMusic[track].first, GameMusic[track].second);
    // The number is used directly as the index: the first entry becomes
    // "gamesounds\level_creation.ogg" with two voices.
    for (int32_t id = SoundLevelCreation; id <= SoundMineDestruction; ++id)
        sounds->AddSound(VoicesOf(id), id, std::string("gamesounds\\") + GameSoundFiles[id] + ".ogg", false);
    // These two come from another folder, so they are added by hand and do not appear in
    // GameSoundNames.
    sounds->AddSound(1, SoundChargeScore, "menusounds\\charge_score.ogg", true);
    sounds->AddSound(1, SoundVolumeSlider, "menusounds\\volume_slider.ogg", true);
}

void GameSoundTable::RemoveAll(GameSounds* sounds)
{
    for (int32_t track = 0; track < TrackCount; ++track)
        sounds->RemoveMusicTrack(track);
    // Runs to SoundCount instead of stopping at SoundMineDestruction, to take in the sounds AddAll
    // adds by hand.
    for (int32_t id = 0; id < SoundCount; ++id)
        sounds->RemoveSound(id);
}

void GameSoundTable::AddMenuMusic(GameSounds* sounds)
{
    // The looping flag is written out here, so a change to the first table entry's flag must be
    // repeated.
    sounds->AddMusicTrack(0, GameMusic[0].first, true);
}

void GameSoundTable::RemoveMenuMusic(GameSounds* sounds)
{
    sounds->RemoveMusicTrack(0);
}

} // namespace GameTools
