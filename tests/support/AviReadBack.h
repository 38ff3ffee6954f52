#pragma once
// Reads a recorded AVI movie back for the tests: the main and stream headers,
// the bitmap format and every frame the index lists, each frame decoded to 4
// bytes per pixel (blue, green, red, 0) with the bottom row first, the layout
// the screen copy gives. The parse checks what a player relies on: the RIFF
// and list sizes, the index pointing at the frame chunks.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace TestSupport {

struct AviMovie {
    bool valid = false;
    std::string error;
    uint32_t microSecondsPerFrame = 0;
    uint32_t totalFrames = 0;  // main header
    uint32_t streamLength = 0; // stream header
    uint32_t scale = 0, rate = 0;
    uint32_t width = 0, height = 0;
    std::string handler;     // stream handler, "MJPG" or four zero bytes
    std::string compression; // bitmap compression, "MJPG" or four zero bytes
    uint16_t bitCount = 0;
    std::vector<std::string> frames; // the stored bytes of each frame, index order

    // Frame i as blue, green, red, 0 per pixel, bottom row first; empty when
    // it cannot be decoded.
    std::vector<uint8_t> Decode(size_t i) const;
};

namespace AviDetail {

inline uint32_t U32(const std::string& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

inline uint16_t U16(const std::string& b, size_t at)
{
    if (at + 2 > b.size())
        return 0;
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

inline void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Decodes into out (width x height x 4, bottom row first) through row (width
// x 3). Only plain data lives here, so the jump of an error skips nothing.
inline bool DecodeJpeg(const std::string& data, uint32_t width, uint32_t height, uint8_t* out, uint8_t* row)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < height) {
        uint8_t* target = out + size_t(height - 1 - info.output_scanline) * width * 4;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < width; ++x) {
            target[x * 4 + 0] = row[x * 3 + 2];
            target[x * 4 + 1] = row[x * 3 + 1];
            target[x * 4 + 2] = row[x * 3 + 0];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace AviDetail

inline AviMovie ReadAvi(const std::string& hostPath)
{
    using AviDetail::U16;
    using AviDetail::U32;
    AviMovie movie;
    std::ifstream in(hostPath, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&movie](const std::string& why) {
        movie.error = why;
        return movie;
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "AVI ") != 0)
        return fail("not a RIFF AVI file");
    if (U32(b, 4) + 8 != b.size())
        return fail("RIFF size differs from the file size");

    size_t moviData = 0, moviEnd = 0, idx = 0, idxSize = 0;
    // Walks the chunks of one level: [from, to).
    auto walk = [&](size_t from, size_t to, auto&& self) -> bool {
        for (size_t at = from; at + 8 <= to;) {
            const std::string id = b.substr(at, 4);
            const uint32_t size = U32(b, at + 4);
            if (at + 8 + size > to)
                return false;
            const size_t data = at + 8;
            if (id == "LIST") {
                const std::string type = b.substr(data, 4);
                if (type == "movi") {
                    moviData = data;
                    moviEnd = data + size;
                } else if (!self(data + 4, data + size, self)) {
                    return false;
                }
            } else if (id == "avih") {
                movie.microSecondsPerFrame = U32(b, data);
                movie.totalFrames = U32(b, data + 16);
                movie.width = U32(b, data + 32);
                movie.height = U32(b, data + 36);
            } else if (id == "strh") {
                movie.handler = b.substr(data + 4, 4);
                movie.scale = U32(b, data + 20);
                movie.rate = U32(b, data + 24);
                movie.streamLength = U32(b, data + 32);
            } else if (id == "strf") {
                if (U32(b, data + 4) != movie.width || U32(b, data + 8) != movie.height)
                    return false;
                movie.bitCount = U16(b, data + 14);
                movie.compression = b.substr(data + 16, 4);
            } else if (id == "idx1") {
                idx = data;
                idxSize = size;
            }
            at = data + size + (size & 1);
        }
        return true;
    };
    if (!walk(12, b.size(), walk))
        return fail("a chunk runs past its list");
    if (moviData == 0)
        return fail("no movi list");
    if (idx == 0)
        return fail("no index");
    for (size_t e = idx; e + 16 <= idx + idxSize; e += 16) {
        const size_t chunk = moviData + U32(b, e + 8);
        const uint32_t size = U32(b, e + 12);
        if (chunk + 8 + size > moviEnd || b.compare(chunk, 4, b, e, 4) != 0 || U32(b, chunk + 4) != size)
            return fail("an index entry does not point at its frame");
        movie.frames.push_back(b.substr(chunk + 8, size));
    }
    movie.valid = true;
    return movie;
}

inline std::vector<uint8_t> AviMovie::Decode(size_t i) const
{
    std::vector<uint8_t> pixels;
    if (i >= frames.size())
        return pixels;
    const std::string& data = frames[i];
    if (compression != "MJPG") {
        if (bitCount != 32 || data.size() != size_t(width) * height * 4)
            return pixels;
        pixels.assign(data.begin(), data.end());
        return pixels;
    }
    pixels.assign(size_t(width) * height * 4, 0);
    std::vector<uint8_t> row(size_t(width) * 3);
    if (!AviDetail::DecodeJpeg(data, width, height, pixels.data(), row.data()))
        pixels.clear();
    return pixels;
}

} // namespace TestSupport
