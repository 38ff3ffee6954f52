// The profile list on any bytes, read as the game reads it at start beside
// one good profile: an unreadable list is kept aside and a fresh one written,
// never a crash, a hang or a leak. Best times that load are times a level
// can take, and the settings the active profile hands to the configuration
// are finite.
#include "engine/core/Config.h"
#include "engine/core/ConfigVariableType.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "game/session/LevelResult.h"
#include "game/session/ProfileManager.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("profilelist_fuzz");
    if (size > (1u << 18))
        return 0;
    std::error_code ignored;
    std::filesystem::remove_all(services.folder + "/usersdata", ignored);
    ContentKit::ProfileRecord player;
    player.name = u"Ann";
    player.batSpeed = 0.7f;
    const std::string profile = ContentKit::WriteProfile(player);
    services.Write("usersdata/profiles/ann.prf", reinterpret_cast<const uint8_t*>(profile.data()), profile.size());
    services.Write("usersdata/profiles.pmf", data, size);

    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    VantorEngine::Config config("", "fuzz", &services.log, &services.memory, &files, services.folder, false, false,
                                false);
    float batSpeed = 0.4f, saverMusic = 0.225f;
    int32_t aquarium = 4, exitMode = 2;
    bool showCursor = true;
    using Type = VantorEngine::ConfigVariableType;
    const auto saved = VantorEngine::ConfigVariableFlags::Saved;
    config.Register("c_bat_speed", "0.4", Type::Float, saved, &batSpeed);
    config.Register("ss_aquarium_index", "4", Type::Int, saved, &aquarium);
    config.Register("ss_exit_mode", "2", Type::Int, saved, &exitMode);
    config.Register("ss_show_cursor", "1", Type::Bool, saved, &showCursor);
    config.Register("ss_music_volume", "0.225", Type::Float, saved, &saverMusic);
    {
        Corvalid::ProfileManager manager(services.folder, &services.log, &files, &config, nullptr);
        for (const Corvalid::BestLevelTime& record : manager.levelTimes)
            if (!Corvalid::LevelResult::IsUsableTime(record.time))
                __builtin_trap();
        for (const Corvalid::BestStageTime& record : manager.stageTimes)
            if (!Corvalid::LevelResult::IsUsableTime(record.time))
                __builtin_trap();
        if (!std::isfinite(batSpeed) || !std::isfinite(saverMusic))
            __builtin_trap();
    }
    services.log.ClearFrameMessages();
    return 0;
}
