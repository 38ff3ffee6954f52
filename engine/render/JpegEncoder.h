#pragma once
// Compresses a picture to JPEG in memory: the one compressor of the program,
// used to save pictures, to record movies frame by frame and to write the
// data set's pictures. The caller hands the rows over one at a time, top row
// first, in whatever layout it keeps them in; libjpeg stays inside this unit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VantorEngine {

class JpegEncoder {
public:
    // Returns row `row` counted from the top: width x components bytes that
    // stay valid until the next call.
    using RowSource = std::function<const uint8_t*(uint32_t row)>;

    // Compresses width x height pixels of 1 (grey) or 3 (red, green, blue)
    // components at a quality of 1 to 100 (baseline tables) into bytes, which
    // are replaced (their capacity is kept, so a caller may reuse them). False,
    // with the reason in message, for an empty picture, another component
    // count or whatever else libjpeg refuses.
    static bool Encode(uint32_t width, uint32_t height, uint32_t components, int quality, const RowSource& rows,
                       std::vector<uint8_t>& bytes, std::string& message);
};

} // namespace VantorEngine
