/*
 * Serialises a high-score table in memory and leaves saving it to the caller.
 */
#include "tools/contentkit/writers/HighScoresWriter.h"

#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string WriteHighScores(const HighScoresRecord& table)
{
    ByteWriter out;
    out.Header(0, "CVHSF", table.version);
    out.U32(table.nextSerial);
    out.I32(static_cast<int32_t>(table.entries.size()));
    // Entries keep the order they come in, so the caller must have sorted them already.
    for (const HighScoreRecord& entry : table.entries) {
        out.WideString(entry.name);
        out.U32(entry.score);
        out.U32(entry.serial);
    }
    out.PatchTotalSize();
    return out.Take();
}

} // namespace ContentKit
