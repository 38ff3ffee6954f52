/*
 * Builds a new table on each call; its row order decides which installed language LanguageManager
 * tries first.
 */
#include "gametools/LanguageEntry.h"

namespace GameTools {

std::vector<LanguageEntry> MakeLanguageTable()
{
    return {
        {"en", 1033, "english"}, {"ru", 1049, "russian"}, {"ge", 1031, "german"},
        {"fr", 1036, "french"},  {"it", 1040, "italian"}, {"sp", 1034, "spanish"},
    };
}

} // namespace GameTools
