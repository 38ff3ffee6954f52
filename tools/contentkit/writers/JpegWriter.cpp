/*
 * Compresses a picture into JPEG bytes by letting the engine's encoder pull one row at a time
 * through a callback. The callback turns the picture upside down and, where needed, strips alpha,
 * so no second full-size copy is made. Bad input and encoder failures both end in an exception,
 * before SaveJpeg touches the file.
 */
#include "tools/contentkit/writers/JpegWriter.h"

#include "engine/render/JpegEncoder.h"
#include "tools/contentkit/writers/AtomicFile.h"

#include <stdexcept>

namespace ContentKit {

std::string WriteJpeg(const Picture& picture, int quality)
{
    if (picture.width < 1 || picture.height < 1 || picture.channels == 0 || picture.channels == 2 ||
        picture.channels > 4)
        throw std::invalid_argument("JPEG needs a grey or colour picture");
    // The encoder takes rows of 1 or 3 components, top row first; the alpha
    // channel of a 4-channel picture is dropped row by row.
    const uint32_t components = picture.channels == 1 ? 1 : 3;
    // Room for a single RGB row, needed only with four channels. Each call overwrites it, so the
    // returned pointer holds good only until the next row is asked for.
    std::vector<uint8_t> packed(picture.channels == 4 ? size_t(picture.width) * 3 : 0);
    auto rows = [&picture, &packed](uint32_t row) -> const uint8_t* {
        // The encoder's row 0 is the picture's last row: with height 4, rows 0 to 3 read y 3, 2,
        // 1, 0.
        const uint8_t* source = picture.At(0, picture.height - 1 - row);
        if (picture.channels != 4)
            return source;
        for (uint32_t x = 0; x < picture.width; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                packed[size_t(x) * 3 + c] = source[size_t(x) * 4 + c];
        return packed.data();
    };
    std::vector<uint8_t> bytes;
    std::string message;
    if (!VantorEngine::JpegEncoder::Encode(picture.width, picture.height, components, quality, rows, bytes, message))
        throw std::runtime_error("JPEG compression failed: " + message);
    return std::string(bytes.begin(), bytes.end());
}

bool SaveJpeg(const std::string& hostPath, const Picture& picture, int quality)
{
    return WriteFileAtomically(hostPath, WriteJpeg(picture, quality));
}

} // namespace ContentKit
