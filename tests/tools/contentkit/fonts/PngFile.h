#pragma once
// A PNG writer for the pictures tests leave behind to be looked at: 8-bit RGB,
// deflate's stored blocks (no compression), so it needs no library.
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/GuiFontWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace FontTests {

inline uint32_t Crc32(const std::string& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline void BigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void Chunk(std::string& out, const std::string& type, const std::string& data)
{
    BigEndian(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    BigEndian(out, Crc32(type + data));
}

// Writes a 3-channel picture (rows bottom first, as the kit keeps them) top row first.
inline void SavePng(const std::filesystem::path& path, const ContentKit::Picture& picture)
{
    std::string raw;
    for (uint32_t row = picture.height; row-- > 0;) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(picture.At(0, row)), std::size_t(picture.width) * 3);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        if (raw.empty())
            break;
    }
    BigEndian(z, (b << 16) | a);
    std::string header;
    BigEndian(header, picture.width);
    BigEndian(header, picture.height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << png;
}

// Draws text with a sheet the way the engine lays it out at one texel per
// unit: each glyph's rectangle as a quad at the pen, the pen advancing by the
// glyph's width times the height; white space and characters without glyph
// get no quad. The picture's colour is blended by the opacity over the target.
inline void DrawSheetText(ContentKit::Picture& target, uint32_t x, uint32_t y, const std::u16string& text,
                          const std::vector<ContentKit::GuiFontGlyphRecord>& glyphs, float height, float defaultAdvance,
                          const ContentKit::Picture& colour, const ContentKit::Picture& opacity)
{
    float pen = float(x);
    for (char16_t c : text) {
        const ContentKit::GuiFontGlyphRecord* glyph = nullptr;
        for (const auto& g : glyphs)
            if (g.code == c)
                glyph = &g;
        if (!glyph) {
            pen += defaultAdvance * height;
            continue;
        }
        const auto sx = uint32_t(std::lround(glyph->u * colour.width));
        const auto sy = uint32_t(std::lround(glyph->v * colour.height));
        const auto w = uint32_t(std::lround(glyph->du * colour.width));
        const auto h = uint32_t(std::lround(glyph->dv * colour.height));
        if (c != u' ') {
            for (uint32_t row = 0; row < h && y + row < target.height; ++row) {
                for (uint32_t col = 0; col < w && uint32_t(pen) + col < target.width; ++col) {
                    const float a = opacity.At(sx + col, sy + row)[0] / 255.0f;
                    uint8_t* out = target.At(uint32_t(pen) + col, y + row);
                    const uint8_t* in = colour.At(sx + col, sy + row);
                    for (int k = 0; k < 3; ++k)
                        out[k] = uint8_t(std::lround(out[k] * (1 - a) + in[k] * a));
                }
            }
        }
        pen += glyph->width * height;
    }
}

} // namespace FontTests
