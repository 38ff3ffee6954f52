#pragma once
// Leaves a picture in the build folder as a PNG file, for a person to look
// at: 8-bit RGB, stored in deflate's uncompressed blocks, so no library is
// needed. scripts/docs-pictures compresses the pictures the README shows.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport {

namespace PngDetail {

inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void BigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void Chunk(std::string& png, const char* type, const std::string& data)
{
    BigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    BigEndian(png, Crc32(typed));
}

} // namespace PngDetail

// rgbRows: the picture's rows top row first, three bytes a pixel in red,
// green, blue order, each row preceded by its filter byte (0).
inline void SaveFilteredRowsPng(const std::string& path, const std::string& rgbRows, uint32_t width, uint32_t height)
{
    using namespace PngDetail;
    std::string zlib = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : rgbRows) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    // Stored blocks of at most 65535 bytes; an empty picture is one empty block.
    size_t at = 0;
    do {
        const size_t length = std::min<size_t>(65535, rgbRows.size() - at);
        const bool last = at + length >= rgbRows.size();
        zlib.push_back(last ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(rgbRows, at, length);
        at += length;
    } while (at < rgbRows.size());
    BigEndian(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    BigEndian(header, width);
    BigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
}

// frame: bottom row first, four bytes a pixel in blue, green, red, alpha
// order, as the graphics device reads a frame back.
inline void SavePng(const std::string& path, const std::vector<uint8_t>& frame, uint32_t width, uint32_t height)
{
    std::string rows;
    rows.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (uint32_t row = 0; row < height; ++row) {
        rows.push_back('\0');
        const uint8_t* line = frame.data() + size_t(height - 1 - row) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<char>(line[x * 4 + 2]));
            rows.push_back(static_cast<char>(line[x * 4 + 1]));
            rows.push_back(static_cast<char>(line[x * 4 + 0]));
        }
    }
    SaveFilteredRowsPng(path, rows, width, height);
}

// screen: top row first, three bytes a pixel in red, green, blue order, as
// the X server's screen is read.
inline void SaveScreenPng(const std::string& path, const std::vector<uint8_t>& screen, int width, int height)
{
    std::string rows;
    rows.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back('\0');
        rows.append(reinterpret_cast<const char*>(screen.data()) + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    }
    SaveFilteredRowsPng(path, rows, uint32_t(width), uint32_t(height));
}

} // namespace TestSupport
