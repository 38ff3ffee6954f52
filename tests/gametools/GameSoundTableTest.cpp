/*
 * Checks that the sound ids and the list of file names stay in step: an id used as an index must
 * give its own file, named without folder or extension.
 */
#include "gametools/GameSoundTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace GameTools;

// The names the playfield, the menus and the tallies play by stand for the
// files of their numbers.
TEST(GameSoundTableTest, EachSoundIdNamesTheFileOfItsNumber)
{
    const std::vector<std::string> names = GameSoundTable::GameSoundNames();
    // The list is indexed by id, so its length must be one more than the last id that has a name
    // in it. Asserted, because the loop below reads up to that id.
    ASSERT_EQ(names.size(), static_cast<size_t>(SoundMineDestruction + 1));
    const std::pair<SoundId, const char*> cases[] = {
        {SoundLevelCreation, "level_creation"},
        {SoundCrashSimpleBrick0, "crash_simple_brick_0"},
        {SoundCrashChest, "crash_chest"},
        {SoundBallHitFieldSuper2, "ball_hit_field_super_2"},
        {SoundBallLost, "ball_losed"},
        {SoundBonusLife, "bonus_life"},
        {SoundBonusBarrier, "bonus_barrier"},
        {SoundBonusEmerald, "bonus_emerald"},
        {SoundTorpedoShot, "torpedo_shot"},
        {SoundRailHitField, "rail_hit_field"},
        {SoundMineDestruction, "mine_destruction"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(names[id], name) << id;
    EXPECT_EQ(SoundVolumeSlider, 51);
    EXPECT_EQ(SoundChargeScore, 52);
    EXPECT_EQ(SoundCount, 53);
}

} // namespace
