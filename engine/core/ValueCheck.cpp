/*
 * Corrects numbers in place and builds every warning through one shared helper. The range checks
 * return early when the value is acceptable, leaving it and the log untouched. Otherwise the
 * warning is written before the assignment, because it quotes the old value. A null log drops only
 * the warning; the value is still corrected.
 */
#include "engine/core/ValueCheck.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VantorEngine {

namespace {

std::string FloatText(float value)
{
    // Handled apart from snprintf, whose text for a NaN may differ between C libraries.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0.0f ? "-inf" : "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void Report(Log* log, const std::string& what, const std::string& read, const std::string& used, bool finite)
{
    if (!log)
        return;
    log->Warning(what + " " + read + (finite ? " is out of range" : " is not a number") + ", " + used + " is used");
}

} // namespace

bool ValueCheck::Float(float& value, float minimum, float maximum, float fallback, Log* log, const std::string& what)
{
    // This test comes first because a NaN fails both range comparisons and an infinity would be
    // clamped to an end instead of taking the fallback.
    if (!std::isfinite(value)) {
        Report(log, what, FloatText(value), FloatText(fallback), false);
        value = fallback;
        return true;
    }
    if (value >= minimum && value <= maximum)
        return false;
    // std::clamp needs minimum to be no greater than maximum.
    const float limited = std::clamp(value, minimum, maximum);
    Report(log, what, FloatText(value), FloatText(limited), true);
    value = limited;
    return true;
}

bool ValueCheck::Beyond(float& value, float minimum, float maximum, Log* log, const std::string& what,
                        const std::string& written)
{
    // Only the sign is looked at: negative infinity with a range of 0 to 2 gives 0, positive
    // infinity gives 2.
    const float limited = std::signbit(value) ? minimum : maximum;
    Report(log, what, written, FloatText(limited), true);
    value = limited;
    return true;
}

bool ValueCheck::Int(int32_t& value, int32_t minimum, int32_t maximum, Log* log, const std::string& what)
{
    if (value >= minimum && value <= maximum)
        return false;
    const int32_t limited = std::clamp(value, minimum, maximum);
    Report(log, what, std::to_string(value), std::to_string(limited), true);
    value = limited;
    return true;
}

bool ValueCheck::Choice(int32_t& value, int32_t minimum, int32_t maximum, int32_t fallback, Log* log,
                        const std::string& what)
{
    if (value >= minimum && value <= maximum)
        return false;
    Report(log, what, std::to_string(value), std::to_string(fallback), true);
    // With choices 0 to 3 and fallback 1, a 7 becomes 1, not 3. The fallback itself is not checked
    // against the range.
    value = fallback;
    return true;
}

bool ValueCheck::Unsigned(uint32_t& value, uint32_t maximum, Log* log, const std::string& what)
{
    // No lower end is needed, since an unsigned value cannot fall below zero.
    if (value <= maximum)
        return false;
    Report(log, what, std::to_string(value), std::to_string(maximum), true);
    value = maximum;
    return true;
}

} // namespace VantorEngine
