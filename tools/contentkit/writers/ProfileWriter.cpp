/*
 * Serialises one player profile into a byte string in a fixed order with no tags, so a field's
 * place is all that identifies it. WriteProfile streams the fields into one ByteWriter, passes the
 * two result lists to WriteResults and patches the total size last, once every field is out. The
 * version goes into the header only and does not change which fields follow.
 */
#include "tools/contentkit/writers/ProfileWriter.h"

#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

namespace {

void WriteResults(ByteWriter& out, const std::vector<ProfileResultRecord>& results)
{
    // The count comes first, so an empty list is a lone zero.
    out.I32(static_cast<int32_t>(results.size()));
    for (const ProfileResultRecord& result : results) {
        out.I32(result.stage);
        out.I32(result.level);
        out.F32(result.time);
        for (uint32_t counter : result.counters)
            out.U32(counter);
    }
}

} // namespace

std::string WriteProfile(const ProfileRecord& profile)
{
    ByteWriter out;
    out.Header(0, "CVPRF", profile.version);
    out.WideString(profile.name);
    out.U8(profile.fullscreen);
    // Three zero bytes fill the one-byte flag up to four; showCursor gets the same, the later
    // one-byte fields do not.
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.F32(profile.soundVolume);
    out.F32(profile.musicVolume);
    out.F32(profile.batSpeed);
    out.I32(profile.aquariumIndex);
    out.I32(profile.exitMode);
    out.U8(profile.showCursor);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.F32(profile.saverMusicVolume);
    out.I32(profile.difficulty);
    out.U8(profile.gameOverSeen);
    out.U8(profile.difficultyOfferPending);
    out.I32(profile.reachedStage);
    out.I32(profile.reachedLevel);
    out.I32(profile.selectedStage);
    out.I32(profile.selectedLevel);
    WriteResults(out, profile.lastResults);
    WriteResults(out, profile.bestResults);
    out.U8(profile.gameCompleted);
    out.F32(profile.totalTime);
    // The five saved fields follow only a 1 here, so a profile without a saved game is 20 bytes
    // shorter.
    out.U8(profile.hasSavedGame ? 1 : 0);
    if (profile.hasSavedGame) {
        out.I32(profile.savedStage);
        out.I32(profile.savedLevel);
        out.I32(profile.savedLives);
        out.I32(profile.savedScore);
        out.F32(profile.savedTime);
    }
    out.U8(profile.showTips);
    out.I32(profile.shownTips);
    out.PatchTotalSize();
    return out.Take();
}

} // namespace ContentKit
