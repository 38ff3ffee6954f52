#include "platform/AviWriter.h"

#include "platform/folders/HostPath.h"

#include <atomic>
#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> frameWritesFail{false};

// Where the fields that Close completes lie in the header.
constexpr uint32_t RiffSizeAt = 4;
constexpr uint32_t MaxBytesPerSecondAt = 36;
constexpr uint32_t TotalFramesAt = 48;
constexpr uint32_t MainBufferSizeAt = 60;
constexpr uint32_t StreamLengthAt = 140;
constexpr uint32_t StreamBufferSizeAt = 144;
constexpr uint32_t MoviSizeAt = 216;
constexpr uint32_t HeaderSize = 224;

constexpr uint32_t HasIndex = 0x10;
constexpr uint32_t KeyFrame = 0x10;

class HeaderBytes {
public:
    void Tag(const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }
    void U16(uint16_t value) {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value) {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    std::vector<uint8_t> bytes;
};

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back into the compression call.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Compressed bytes go into a vector kept from frame to frame.
struct VectorDestination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* bytes;
};

constexpr size_t DestinationStep = 65536;

void InitDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    destination->bytes->resize(DestinationStep);
    destination->manager.next_output_byte = destination->bytes->data();
    destination->manager.free_in_buffer = destination->bytes->size();
}

boolean EmptyOutputBuffer(j_compress_ptr info) {
    // Called when the whole buffer is full: it grows, and writing goes on at its old end.
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    const size_t used = destination->bytes->size();
    destination->bytes->resize(used + DestinationStep);
    destination->manager.next_output_byte = destination->bytes->data() + used;
    destination->manager.free_in_buffer = DestinationStep;
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<VectorDestination*>(info->dest);
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

// Kept apart from CompressJpeg so that nothing with a destructor lies
// between setjmp and the longjmp of an error.
bool CompressRows(jpeg_compress_struct& info, JpegError& error, VectorDestination& destination,
                  const uint8_t* pixels, uint32_t width, uint32_t height, int quality,
                  uint8_t* row) {
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // A JPEG starts with its top row; the frame with its bottom row.
    while (info.next_scanline < height) {
        const uint8_t* source = pixels + size_t(height - 1 - info.next_scanline) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

void AviWriter::SetFrameWritesFailForTests(bool fail) { frameWritesFail = fail; }

AviWriter::~AviWriter() { Close(); }

bool AviWriter::Open(const std::string& path, uint32_t frameWidth, uint32_t frameHeight,
                     uint32_t rate, AviCodec frameCodec, int quality) {
    Close();
    if (frameWidth == 0 || frameHeight == 0 || frameWidth > 0x7FFF || frameHeight > 0x7FFF ||
        rate == 0)
        return false;
    file = std::fopen(ToHostPath(path).c_str(), "wb");
    if (!file) return false;
    width = frameWidth;
    height = frameHeight;
    framesPerSecond = rate;
    codec = frameCodec;
    jpegQuality = quality;
    fileSize = 0;
    largestFrame = 0;
    index.clear();
    if (codec == AviCodec::MotionJpeg) row.resize(size_t(width) * 3);
    if (!WriteHeader()) {
        std::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

bool AviWriter::WriteHeader() {
    const bool jpegFrames = codec == AviCodec::MotionJpeg;
    const uint32_t frameBytes = width * height * (jpegFrames ? 3 : 4);
    HeaderBytes h;
    h.Tag("RIFF");
    h.U32(0); // completed by Close
    h.Tag("AVI ");
    h.Tag("LIST");
    h.U32(192);
    h.Tag("hdrl");
    h.Tag("avih");
    h.U32(56);
    h.U32(1000000 / framesPerSecond);
    h.U32(0); // bytes per second: completed by Close
    h.U32(0);
    h.U32(HasIndex);
    h.U32(0); // frames: completed by Close
    h.U32(0);
    h.U32(1); // one stream
    h.U32(0); // buffer size: completed by Close
    h.U32(width);
    h.U32(height);
    for (int i = 0; i < 4; ++i) h.U32(0);
    h.Tag("LIST");
    h.U32(116);
    h.Tag("strl");
    h.Tag("strh");
    h.U32(56);
    h.Tag("vids");
    if (jpegFrames)
        h.Tag("MJPG");
    else
        h.U32(0);
    h.U32(0);    // flags
    h.U32(0);    // priority and language
    h.U32(0);    // initial frames
    h.U32(1);    // scale: rate / scale frames per second
    h.U32(framesPerSecond);
    h.U32(0);    // start
    h.U32(0);    // length: completed by Close
    h.U32(0);    // buffer size: completed by Close
    h.U32(0xFFFFFFFFu); // default quality
    h.U32(0);    // sample size: frames vary
    h.U16(0);
    h.U16(0);
    h.U16(uint16_t(width));
    h.U16(uint16_t(height));
    h.Tag("strf");
    h.U32(40);
    h.U32(40);
    h.U32(width);
    h.U32(height); // positive: the bitmap's rows go bottom row first
    h.U16(1);
    h.U16(jpegFrames ? 24 : 32);
    if (jpegFrames)
        h.Tag("MJPG");
    else
        h.U32(0);
    h.U32(frameBytes);
    for (int i = 0; i < 4; ++i) h.U32(0);
    h.Tag("LIST");
    h.U32(4); // completed by Close
    h.Tag("movi");
    moviListStart = MoviSizeAt + 4;
    return h.bytes.size() == HeaderSize && WriteBytes(h.bytes.data(), h.bytes.size());
}

bool AviWriter::CompressJpeg(const uint8_t* pixels) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    VectorDestination destination;
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    destination.bytes = &jpeg;
    return CompressRows(info, error, destination, pixels, width, height, jpegQuality, row.data());
}

bool AviWriter::WriteFrame(const uint8_t* pixels, size_t size) {
    if (!file || !pixels || size != size_t(width) * height * 4) return false;
    const uint8_t* data = pixels;
    size_t dataSize = size;
    if (codec == AviCodec::MotionJpeg) {
        if (!CompressJpeg(pixels)) return false;
        data = jpeg.data();
        dataSize = jpeg.size();
    }
    const size_t padded = dataSize + (dataSize & 1);
    // The frame's chunk and its index entry must still fit.
    if (fileSize + 8 + padded + 8 + 16 * (index.size() + 1) > MaxFileSize) return false;

    const uint64_t start = fileSize;
    uint8_t chunk[8];
    std::memcpy(chunk, codec == AviCodec::MotionJpeg ? "00dc" : "00db", 4);
    for (int i = 0; i < 4; ++i) chunk[4 + i] = uint8_t(dataSize >> (8 * i));
    const uint8_t pad = 0;
    const bool written = !frameWritesFail && WriteBytes(chunk, 8) && WriteBytes(data, dataSize) &&
                         (padded == dataSize || WriteBytes(&pad, 1));
    if (!written) {
        // The index and the header go where this frame began.
        std::fseek(file, long(start), SEEK_SET);
        fileSize = start;
        return false;
    }
    index.push_back({uint32_t(start - moviListStart), uint32_t(dataSize)});
    if (dataSize > largestFrame) largestFrame = uint32_t(dataSize);
    return true;
}

bool AviWriter::Close() {
    if (!file) return false;
    const uint32_t indexStart = uint32_t(fileSize);
    HeaderBytes idx;
    idx.Tag("idx1");
    idx.U32(uint32_t(index.size() * 16));
    for (const IndexEntry& entry : index) {
        idx.Tag(codec == AviCodec::MotionJpeg ? "00dc" : "00db");
        idx.U32(KeyFrame);
        idx.U32(entry.offset);
        idx.U32(entry.size);
    }
    bool ok = WriteBytes(idx.bytes.data(), idx.bytes.size());
    const uint32_t frames = FrameCount();
    const uint32_t buffer = largestFrame + 8;
    ok = ok && Patch(RiffSizeAt, uint32_t(fileSize - 8)) &&
         Patch(MaxBytesPerSecondAt, largestFrame * framesPerSecond) &&
         Patch(TotalFramesAt, frames) && Patch(MainBufferSizeAt, buffer) &&
         Patch(StreamLengthAt, frames) && Patch(StreamBufferSizeAt, buffer) &&
         Patch(MoviSizeAt, indexStart - moviListStart);
    ok = std::fflush(file) == 0 && ok;
    // A failed frame may have left bytes past the index.
    ok = ftruncate(fileno(file), off_t(fileSize)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

bool AviWriter::WriteBytes(const void* bytes, size_t count) {
    if (count == 0) return true;
    const size_t written = std::fwrite(bytes, 1, count, file);
    fileSize += written;
    return written == count;
}

bool AviWriter::Patch(uint32_t at, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
    return std::fseek(file, long(at), SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4 &&
           std::fseek(file, long(fileSize), SEEK_SET) == 0;
}

} // namespace platform
