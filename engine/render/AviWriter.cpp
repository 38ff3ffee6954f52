/*
 * Builds an AVI file front to back: Open writes a fixed 224-byte header with placeholders,
 * WriteFrame appends one chunk per frame, and Close appends the index and patches the
 * placeholders. The member fileSize is the shared thread through these steps: it counts the bytes
 * that belong to the file, and is at once the append position, the rollback point of a failed
 * frame and the final length. A non-null file marks the writer as open, and WriteFrame and Close
 * return false without it.
 */
#include "engine/render/AviWriter.h"

#include "engine/render/JpegEncoder.h"
#include "platform/folders/HostPath.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace VantorEngine {

namespace {

// Shared by all writers, hence atomic.
std::atomic<bool> frameWritesFail{false};

// Where the fields that Close completes lie in the header.
constexpr uint32_t RiffSizeAt = 4;
// Byte offsets from the start of the file. They mirror the order of fields in WriteHeader, so a
// field added or removed there moves every offset behind it.
constexpr uint32_t MaxBytesPerSecondAt = 36;
constexpr uint32_t TotalFramesAt = 48;
constexpr uint32_t MainBufferSizeAt = 60;
constexpr uint32_t StreamLengthAt = 140;
constexpr uint32_t StreamBufferSizeAt = 144;
constexpr uint32_t MoviSizeAt = 216;
constexpr uint32_t HeaderSize = 224;

constexpr uint32_t HasIndex = 0x10;
constexpr uint32_t KeyFrame = 0x10;

// Collects little-endian fields in memory, so that a block goes to the file in one write.
class HeaderBytes {
public:
    // The array type admits only four-character literals; the terminator is not stored.
    void Tag(const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }
    void U16(uint16_t value)
    {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    std::vector<uint8_t> bytes;
};

} // namespace

void AviWriter::SetFrameWritesFailForTests(bool fail)
{
    frameWritesFail = fail;
}

AviWriter::~AviWriter()
{
    Close();
}

bool AviWriter::Open(const std::string& path, uint32_t frameWidth, uint32_t frameHeight, uint32_t rate,
                     AviCodec frameCodec, int quality)
{
    // A writer can be reused: a recording still open is completed first, before its path and index
    // are overwritten.
    Close();
    // 0x7FFF keeps each side within the header's 16-bit fields, and width x height x 4 within 32
    // bits: 32767 x 32767 x 4 = 4294705156.
    if (frameWidth == 0 || frameHeight == 0 || frameWidth > 0x7FFF || frameHeight > 0x7FFF || rate == 0)
        return false;
    hostPath = platform::ToHostPath(path);
    file = std::fopen(hostPath.c_str(), "wb");
    if (!file)
        return false;
    width = frameWidth;
    height = frameHeight;
    framesPerSecond = rate;
    codec = frameCodec;
    jpegQuality = quality;
    // Must be zero before WriteHeader, whose bytes are the first to be counted.
    fileSize = 0;
    largestFrame = 0;
    index.clear();
    if (codec == AviCodec::MotionJpeg)
        row.resize(size_t(width) * 3);
    if (!WriteHeader()) {
        // With file null again, the destructor's Close does not add an index to a broken header.
        std::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

bool AviWriter::WriteHeader()
{
    const bool jpegFrames = codec == AviCodec::MotionJpeg;
    const uint32_t frameBytes = width * height * (jpegFrames ? 3 : 4);
    HeaderBytes h;
    h.Tag("RIFF");
    h.U32(0); // completed by Close
    h.Tag("AVI ");
    h.Tag("LIST");
    // List type 4, main header 8 + 56, stream list 8 + 116: 192 bytes.
    h.U32(192);
    h.Tag("hdrl");
    h.Tag("avih");
    h.U32(56);
    // Microseconds per frame, rounded down: 33333 at 30 frames per second. The stream header holds
    // the exact rate.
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
    for (int i = 0; i < 4; ++i)
        h.U32(0);
    h.Tag("LIST");
    // List type 4, stream header 8 + 56, format 8 + 40: 116 bytes.
    h.U32(116);
    h.Tag("strl");
    h.Tag("strh");
    h.U32(56);
    h.Tag("vids");
    if (jpegFrames)
        h.Tag("MJPG");
    else
        h.U32(0);
    h.U32(0); // flags
    h.U32(0); // priority and language
    h.U32(0); // initial frames
    h.U32(1); // scale: rate / scale frames per second
    h.U32(framesPerSecond);
    h.U32(0);           // start
    h.U32(0);           // length: completed by Close
    h.U32(0);           // buffer size: completed by Close
    h.U32(0xFFFFFFFFu); // default quality
    h.U32(0);           // sample size: frames vary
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
    for (int i = 0; i < 4; ++i)
        h.U32(0);
    h.Tag("LIST");
    h.U32(4); // completed by Close
    h.Tag("movi");
    // The position of the "movi" tag, 220, from which index offsets and the list's size are
    // counted.
    moviListStart = MoviSizeAt + 4;
    return h.bytes.size() == HeaderSize && WriteBytes(h.bytes.data(), h.bytes.size());
}

bool AviWriter::CompressJpeg(const uint8_t* pixels)
{
    // A JPEG starts with its top row; the frame with its bottom row, in blue,
    // green, red and one unused byte.
    auto rows = [this, pixels](uint32_t rowFromTop) -> const uint8_t* {
        // Flips the picture: with height 480, row 0 from the top is source row 479.
        const uint8_t* source = pixels + size_t(height - 1 - rowFromTop) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        // Each call overwrites the row handed out before, as there is one buffer.
        return row.data();
    };
    std::string message;
    return JpegEncoder::Encode(width, height, 3, jpegQuality, rows, jpeg, message);
}

bool AviWriter::WriteFrame(const uint8_t* pixels, size_t size)
{
    if (!file || !pixels || size != size_t(width) * height * 4)
        return false;
    const uint8_t* data = pixels;
    size_t dataSize = size;
    if (codec == AviCodec::MotionJpeg) {
        if (!CompressJpeg(pixels))
            return false;
        data = jpeg.data();
        dataSize = jpeg.size();
    }
    // Chunks start at even offsets: 1001 bytes of data take 1002, while the chunk's size field
    // still says 1001.
    const size_t padded = dataSize + (dataSize & 1);
    // The frame's chunk and its index entry must still fit.
    if (fileSize + 8 + padded + 8 + 16 * (index.size() + 1) > MaxFileSize)
        return false;

    const uint64_t start = fileSize;
    uint8_t chunk[8];
    std::memcpy(chunk, codec == AviCodec::MotionJpeg ? "00dc" : "00db", 4);
    for (int i = 0; i < 4; ++i)
        chunk[4 + i] = uint8_t(dataSize >> (8 * i));
    const uint8_t pad = 0;
    const bool written = !frameWritesFail && WriteBytes(chunk, 8) && WriteBytes(data, dataSize) &&
                         (padded == dataSize || WriteBytes(&pad, 1));
    if (!written) {
        // The index and the header go where this frame began.
        std::fseek(file, long(start), SEEK_SET);
        fileSize = start;
        return false;
    }
    // The offset points at the chunk's header, not its data. The first frame starts at 224 and
    // gets 4; after 1001 bytes of data the next starts at 224 + 8 + 1002 = 1234 and gets 1014.
    index.push_back({uint32_t(start - moviListStart), uint32_t(dataSize)});
    if (dataSize > largestFrame)
        largestFrame = uint32_t(dataSize);
    return true;
}

bool AviWriter::Close()
{
    if (!file)
        return false;
    // Taken before the index is written, because the "movi" list ends here.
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
         Patch(MaxBytesPerSecondAt, largestFrame * framesPerSecond) && Patch(TotalFramesAt, frames) &&
         Patch(MainBufferSizeAt, buffer) && Patch(StreamLengthAt, frames) && Patch(StreamBufferSizeAt, buffer) &&
         Patch(MoviSizeAt, indexStart - moviListStart);
    // The call stands first so that the file is closed even when an earlier step failed.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    // A failed frame may have left bytes past the index.
    std::error_code error;
    // Runs after fclose, which may still flush buffered bytes.
    std::filesystem::resize_file(hostPath, fileSize, error);
    return !error && ok;
}

bool AviWriter::WriteBytes(const void* bytes, size_t count)
{
    if (count == 0)
        return true;
    // Counts the bytes that arrived, even on a short write; WriteFrame then resets fileSize
    // itself.
    const size_t written = std::fwrite(bytes, 1, count, file);
    fileSize += written;
    return written == count;
}

// Overwrites four bytes inside the header and returns to the end. It bypasses WriteBytes because
// fileSize must not grow.
bool AviWriter::Patch(uint32_t at, uint32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    return std::fseek(file, long(at), SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4 &&
           std::fseek(file, long(fileSize), SEEK_SET) == 0;
}

} // namespace VantorEngine
