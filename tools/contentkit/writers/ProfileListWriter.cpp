/*
 * Serialises a profile list to bytes: the active name, then level times and stage times, each list
 * preceded by its own count.
 */
#include "tools/contentkit/writers/ProfileListWriter.h"

#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string WriteProfileList(const ProfileListRecord& list)
{
    ByteWriter out;
    out.Header(0, "CVPMF", list.version);
    out.WideString(list.activeName);
    out.I32(static_cast<int32_t>(list.levelTimes.size()));
    for (const BestTimeRecord& record : list.levelTimes) {
        out.I32(record.stage);
        out.I32(record.level);
        out.F32(record.time);
        out.WideString(record.holder);
    }
    // A stage record has no level field, so it is 4 bytes shorter than a level record with the
    // same holder.
    out.I32(static_cast<int32_t>(list.stageTimes.size()));
    for (const BestTimeRecord& record : list.stageTimes) {
        out.I32(record.stage);
        out.F32(record.time);
        out.WideString(record.holder);
    }
    out.PatchTotalSize();
    return out.Take();
}

} // namespace ContentKit
