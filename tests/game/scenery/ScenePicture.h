#pragma once
// Leaves a read-back frame in the build folder as a PNG picture, for a person
// to look at. The picture is stored uncompressed: no library is needed.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace SceneryTest {

inline uint32_t Crc32(const std::string& bytes, uint32_t crc = 0)
{
    crc = ~crc;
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

// frame: bottom row first, four bytes per pixel in blue, green, red, alpha
// order, as the device reads back.
inline void SavePng(const std::string& path, const std::vector<uint8_t>& frame, uint32_t width, uint32_t height)
{
    std::string raw;
    raw.reserve(size_t(height) * (width * 3 + 1));
    for (uint32_t row = 0; row < height; ++row) {
        raw.push_back('\0');
        const uint8_t* line = frame.data() + size_t(height - 1 - row) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(line[x * 4 + 2]));
            raw.push_back(static_cast<char>(line[x * 4 + 1]));
            raw.push_back(static_cast<char>(line[x * 4 + 0]));
        }
    }
    std::string zlib = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        zlib.push_back(last ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(raw, at, length);
        if (last)
            break;
    }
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

// screen: top row first, three bytes per pixel in red, green, blue order, as
// the X server's root window is read.
inline void SaveScreenPng(const std::string& path, const std::vector<uint8_t>& screen, int width, int height)
{
    std::vector<uint8_t> frame(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* in = &screen[(size_t(y) * size_t(width) + size_t(x)) * 3];
            uint8_t* out = &frame[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    SavePng(path, frame, uint32_t(width), uint32_t(height));
}

} // namespace SceneryTest
