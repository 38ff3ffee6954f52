// The high-score table on any bytes, read as the game reads it at start: an
// unreadable table is kept aside and a fresh one written, never a crash, a
// hang or a leak; a table that loads holds no more than its places, and
// scores no run can make never reach it.
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/session/HighScores.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("highscores_fuzz");
    if (size > (1u << 18))
        return 0;
    // Whatever the last input left (a copy kept aside, a fresh table) goes first.
    std::error_code ignored;
    std::filesystem::remove_all(services.folder + "/usersdata", ignored);
    services.Write("usersdata/highscores.hsf", data, size);
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    Corvalid::HighScores table(services.folder, &services.log, &files);
    if (table.entries.size() > static_cast<size_t>(table.capacity))
        __builtin_trap();
    for (const auto& entry : table.entries)
        if (entry->score > Corvalid::HighScores::MostScore)
            __builtin_trap();
    services.log.ClearFrameMessages();
    return 0;
}
