#pragma once
// Records a movie as a RIFF AVI file of one video stream: one key frame per
// written frame, played back at a fixed rate. Frames arrive as the screen
// copy gives them (4 bytes per pixel: blue, green, red and one unused byte,
// bottom row first) and are stored either as they are (an uncompressed
// 32-bit bitmap stream) or compressed one by one to JPEG (a Motion-JPEG
// stream). There is no codec choice for the user to make: the caller picks
// the codec.
//
// The header is written with the file and completed by Close, which appends
// the frame index and fills in the frame count. A file that was never closed
// holds its frames but no index.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace VantorEngine {

enum class AviCodec { Uncompressed, MotionJpeg };

class AviWriter {
public:
    // A RIFF size field has 32 bits; the file is kept below 2 GiB so that
    // every player reads it. A frame that would pass this is refused.
    static constexpr uint64_t MaxFileSize = 0x7FF00000u;

    AviWriter() = default;
    // Closes the file when open.
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates (or truncates) the file at an engine path; its folder must
    // exist. False when the file cannot be created or the size is empty.
    bool Open(const std::string& path, uint32_t width, uint32_t height, uint32_t framesPerSecond, AviCodec codec,
              int jpegQuality = 85);
    // Appends one frame of width x height x 4 bytes. False when the size does
    // not match, the file would grow past MaxFileSize, or writing fails; the
    // frames written before stay in the file.
    bool WriteFrame(const uint8_t* pixels, size_t size);
    // Writes the index, completes the header and closes. False when any of it
    // could not be written. Nothing happens when the file is not open.
    bool Close();

    bool IsOpen() const { return file != nullptr; }
    uint32_t FrameCount() const { return static_cast<uint32_t>(index.size()); }
    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }

    // Seam: every later frame write fails while set (a full disk).
    static void SetFrameWritesFailForTests(bool fail);

private:
    struct IndexEntry {
        uint32_t offset; // from the "movi" list type, as the index counts
        uint32_t size;
    };

    bool WriteHeader();
    bool CompressJpeg(const uint8_t* pixels);
    bool WriteBytes(const void* bytes, size_t count);
    bool Patch(uint32_t at, uint32_t value);

    std::FILE* file = nullptr;
    std::string hostPath;
    AviCodec codec = AviCodec::Uncompressed;
    uint32_t width = 0, height = 0, framesPerSecond = 0;
    int jpegQuality = 85;
    uint64_t fileSize = 0;
    uint32_t moviListStart = 0;
    uint32_t largestFrame = 0;
    std::vector<IndexEntry> index;
    // Reused for every frame: the JPEG bytes and one row of RGB pixels.
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t> row;
};

} // namespace VantorEngine
