#pragma once
// The JPEG reader and writer of images. Grey files are read as 8-bit images
// and every colour file as 24 bits; 8- and 24-bit images are written as they
// are, other depths as colour without alpha, at quality 85.
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class FileBinary;
class Image;

class JpegCodec {
public:
    static constexpr int Quality = 85;

    // Decodes the file into the image, whose log and memory manager are set.
    // False when the file is damaged, with libjpeg's reason in message when
    // it gave one; the image may then hold a partial picture.
    static bool Read(FileBinary& file, Image& image, std::string& message);
    // Compresses the image into bytes; false with the reason in message.
    static bool Write(const Image& image, std::vector<uint8_t>& bytes, std::string& message);
};

} // namespace VantorEngine
