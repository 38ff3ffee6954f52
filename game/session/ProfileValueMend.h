#pragma once
// A profile's values as its file gave them, put right where no program of
// ours could have written them: numbers that are not finite or lie outside
// their range take their defaults or are clamped, a screensaver exit rule
// beyond the five becomes Escape, latest results whose time no level can
// take are dropped and best results keep their counters with the longest
// time. Each value put right is said in the log, naming the profile's file.
#include "game/session/LevelResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Log;
}

namespace Corvalid {

struct ProfileFields;

class ProfileValueMend {
public:
    // Puts right what the fields hold; log null puts it right silently (a
    // file read again, whose first reading said it). True when anything was
    // put right.
    static bool Mend(ProfileFields& fields, VantorEngine::Log* log, const std::string& fileName);

    // A level as the log names it: "stage.level", both counted from 0.
    static std::string LevelName(int32_t stage, int32_t level);

private:
    static bool DropUnusableResults(std::vector<LevelResult>& results, const char* which, VantorEngine::Log* log,
                                    const std::string& fileName);
    static bool KeepCountersOfUnusableTimes(std::vector<LevelResult>& results, VantorEngine::Log* log,
                                            const std::string& fileName);
    static std::string UnusableTimeWarning(const char* which, const LevelResult& result, const std::string& fileName);
};

} // namespace Corvalid
