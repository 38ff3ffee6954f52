#include "engine/render/JpegCodec.h"

#include "engine/core/FileBinary.h"
#include "engine/render/Image.h"
#include "engine/render/JpegEncoder.h"
#include "engine/render/JpegErrorManager.h"
#include "engine/render/JpegFileSource.h"

namespace VantorEngine {

namespace {

// Whether every coefficient of every component of a progressive file has
// had its last bit: a file cut between two of its scans ends without the
// decoder missing anything in a scan, and would be drawn blurred.
bool AllScansRead(const jpeg_decompress_struct& info)
{
    for (int component = 0; component < info.num_components; ++component)
        for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient)
            if (info.coef_bits[component][coefficient] != 0)
                return false;
    return true;
}

} // namespace

// libjpeg reports a damaged file by a jump back to the setjmp below: nothing
// with a destructor lives in this frame across the libjpeg calls.
bool JpegCodec::Read(FileBinary& file, Image& image, std::string& message)
{
    // The decoder would see only the end marker its source supplies for a
    // file without bytes, and name that instead.
    if (file.size == 0) {
        message = "the file is empty";
        return false;
    }
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = errors.Install();
    if (setjmp(errors.returnPoint)) {
        message = errors.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    JpegFileSource::Attach(&info, &file);
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > Image::MaxSide ||
        info.image_height > Image::MaxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Grey files stay grey; every colour file is delivered as red, green, blue.
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 1 && info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A progressive file is read whole by now.
    if (errors.endReached && info.progressive_mode && !AllScansRead(info)) {
        message = errors.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.Create(image.log, image.memoryManager, info.output_width, info.output_height,
                 8 * static_cast<uint32_t>(info.output_components), true);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels + info.output_scanline * image.RowSize();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.FlipVertical();
    return true;
}

bool JpegCodec::Write(const Image& image, std::vector<uint8_t>& bytes, std::string& message)
{
    // JPEG keeps grey or colour: anything else is saved as colour.
    Image converted;
    const Image* picture = &image;
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 24) {
        converted.Copy(image, true);
        converted.ConvertBpp(24);
        picture = &converted;
    }
    return JpegEncoder::Encode(
        picture->width, picture->height, picture->BytesPerPixel(), Quality,
        [picture](uint32_t row) { return picture->Pixel(0, picture->height - 1 - row); }, bytes, message);
}

} // namespace VantorEngine
