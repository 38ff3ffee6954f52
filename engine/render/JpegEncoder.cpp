#include "engine/render/JpegEncoder.h"

#include "engine/render/JpegErrorManager.h"

namespace VantorEngine {

namespace {

// Compressed bytes go straight into the caller's vector, which grows by a
// step whenever libjpeg has filled it.
struct VectorDestination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* bytes;
};

constexpr size_t DestinationStep = 65536;

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    destination->bytes->resize(DestinationStep);
    destination->manager.next_output_byte = destination->bytes->data();
    destination->manager.free_in_buffer = destination->bytes->size();
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    // Called when the whole buffer is full: it grows, and writing goes on at its old end.
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    const size_t used = destination->bytes->size();
    destination->bytes->resize(used + DestinationStep);
    destination->manager.next_output_byte = destination->bytes->data() + used;
    destination->manager.free_in_buffer = DestinationStep;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

} // namespace

// libjpeg reports an error by a jump back to the setjmp below: nothing with a
// destructor lives in this frame across the libjpeg calls.
bool JpegEncoder::Encode(uint32_t width, uint32_t height, uint32_t components, int quality, const RowSource& rows,
                         std::vector<uint8_t>& bytes, std::string& message)
{
    bytes.clear();
    message.clear();
    if (components != 1 && components != 3) {
        message = "JPEG pictures have 1 or 3 components, not " + std::to_string(components);
        return false;
    }
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = errors.Install();
    VectorDestination destination;
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    destination.bytes = &bytes;
    if (setjmp(errors.returnPoint)) {
        message = errors.message;
        jpeg_destroy_compress(&info);
        bytes.clear();
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(components);
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rows(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace VantorEngine
