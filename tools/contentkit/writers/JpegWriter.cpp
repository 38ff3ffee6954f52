#include "tools/contentkit/writers/JpegWriter.h"

#include "engine/render/JpegErrorManager.h"
#include "tools/contentkit/writers/AtomicFile.h"

#include <cstdlib>
#include <stdexcept>

namespace ContentKit {

namespace {

// libjpeg jumps back here on an error: nothing with a destructor lives in
// this frame across its calls. Rows go from the top row down.
bool Compress(const Picture& picture, const uint8_t* rgb, int quality, unsigned char** data,
              unsigned long* size, char* message)
{
    jpeg_compress_struct info;
    VantorEngine::JpegErrorManager errors;
    info.err = errors.Install();
    if (setjmp(errors.returnPoint)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, data, size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    const int components = picture.channels == 1 ? 1 : 3;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t y = picture.height - 1 - info.next_scanline;
        JSAMPROW row = const_cast<uint8_t*>(rgb + size_t(y) * picture.width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string WriteJpeg(const Picture& picture, int quality)
{
    if (picture.width < 1 || picture.height < 1 || picture.channels == 0 || picture.channels == 2 ||
        picture.channels > 4)
        throw std::invalid_argument("JPEG needs a grey or colour picture");
    // libjpeg takes packed rows of 1 or 3 components.
    std::vector<uint8_t> packed;
    if (picture.channels == 4) {
        packed.reserve(size_t(picture.width) * picture.height * 3);
        for (size_t i = 0; i < picture.pixels.size(); i += 4)
            packed.insert(packed.end(), picture.pixels.begin() + i, picture.pixels.begin() + i + 3);
    }
    const uint8_t* rows = picture.channels == 4 ? packed.data() : picture.pixels.data();

    unsigned char* data = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool written = Compress(picture, rows, quality, &data, &size, message);
    std::string bytes;
    if (written)
        bytes.assign(reinterpret_cast<const char*>(data), size);
    std::free(data);
    if (!written)
        throw std::runtime_error(std::string("JPEG compression failed: ") + message);
    return bytes;
}

bool SaveJpeg(const std::string& hostPath, const Picture& picture, int quality)
{
    return WriteFileAtomically(hostPath, WriteJpeg(picture, quality));
}

} // namespace ContentKit
