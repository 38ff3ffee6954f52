#pragma once
// Contrast between two colours as the web's accessibility rules measure it:
// the relative luminance of each sRGB colour (0 black .. 1 white), and the
// ratio (lighter + 0.05) / (darker + 0.05), from 1 (the same) to 21.
#include <algorithm>
#include <cmath>
#include <vector>

namespace TestSupport {

inline double RelativeLuminance(int r, int g, int b)
{
    const auto linear = [](int channel) {
        const double c = std::clamp(channel, 0, 255) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

inline double ContrastRatio(double luminanceA, double luminanceB)
{
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

// The middle value of a list of luminances (0 for none).
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

} // namespace TestSupport
