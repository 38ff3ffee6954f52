/*
 * Makes small image files in memory, returned as pairs of file name and encoded bytes. Generated
 * pictures go straight to the TGA and JPEG writers, with fixed seeds and sizes.
 */
#include "tools/contentkit/pictures/PictureSeeds.h"

#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> TgaSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    for (uint32_t bits : {8u, 16u, 24u, 32u}) {
        for (bool runLength : {false, true}) {
            TgaOptions options;
            options.bits = bits;
            options.runLength = runLength;
            // Row order follows the run-length flag, so both orders are covered by eight files
            // instead of sixteen.
            options.topFirst = runLength;
            if (bits == 8 && runLength) {
                options.colorMapLength = 4;
                options.imageId = "seed";
            }
            // 16 bits starts from four channels, just as 32 does.
            const uint32_t channels = bits == 8 ? 1 : (bits == 24 ? 3 : 4);
            // The depth is the noise seed, so the plain and run-length files of one depth hold the
            // same pixels.
            const Picture picture = ValueNoise(8, 6, channels, 2, 1, bits, {0, 0, 0, 0}, {255, 255, 255, 255});
            seeds.emplace_back("noise" + std::to_string(bits) + (runLength ? "_rle" : "") + ".tga",
                               WriteTga(picture, options));
        }
    }
    // Cells 8 pixels wide give long runs of equal pixels, which noise rarely has.
    TgaOptions flat;
    flat.runLength = true;
    seeds.emplace_back("flat_rle.tga", WriteTga(Checkerboard(16, 16, 3, 8, {255, 255, 0, 255}, {}), flat));
    return seeds;
}

std::vector<std::pair<std::string, std::string>> JpegSeeds()
{
    return {
        {"grey.jpg", WriteJpeg(VerticalGradient(16, 8, 1, {0, 0, 0, 255}, {255, 255, 255, 255}), 50)},
        {"colour.jpg", WriteJpeg(Checkerboard(16, 16, 3, 4, {255, 0, 0, 255}, {0, 0, 255, 255}), 50)},
    };
}

} // namespace ContentKit
