#pragma once
// Numbers read from outside (the settings file, profiles, the profile list,
// the high scores, the level lists) are checked where they are read: a value
// that is not a finite number takes its default, one outside its meaningful
// range is clamped, and either change is logged once. Nothing unchecked
// reaches play or is written back.
#include <cstdint>
#include <string>

namespace VantorEngine {

class Log;

class ValueCheck {
public:
    // A non-finite value becomes fallback, one outside [minimum, maximum] is
    // clamped. True, with a warning naming `what`, when the value changed.
    static bool Float(float& value, float minimum, float maximum, float fallback, Log* log, const std::string& what);
    // A number beyond the float range, which reads as an infinity of its
    // sign: it is out of range, not "not a number", so it takes the nearer end
    // of [minimum, maximum] and is said by its text as written. Always true.
    static bool Beyond(float& value, float minimum, float maximum, Log* log, const std::string& what,
                       const std::string& written);
    // A value outside [minimum, maximum] is clamped; true, logged, when it changed.
    static bool Int(int32_t& value, int32_t minimum, int32_t maximum, Log* log, const std::string& what);
    // A number that names one of a few choices: a value outside [minimum,
    // maximum] becomes fallback, since the nearer end would name another
    // choice. True, logged, when it changed.
    static bool Choice(int32_t& value, int32_t minimum, int32_t maximum, int32_t fallback, Log* log,
                       const std::string& what);
    static bool Unsigned(uint32_t& value, uint32_t maximum, Log* log, const std::string& what);
};

} // namespace VantorEngine
