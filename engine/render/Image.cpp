#include "engine/render/Image.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "engine/render/JpegErrorManager.h"
#include "engine/render/JpegEncoder.h"
#include "engine/render/JpegFileSource.h"
#include "platform/HostPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace VantorEngine {

namespace {

// A block lent by the memory manager for the length of one operation.
class TemporaryBlock {
public:
    TemporaryBlock(MemoryManager* memoryManager, uint32_t size)
        : memoryManager(memoryManager),
          data(static_cast<uint8_t*>(memoryManager->Allocate(size, true)))
    {
    }
    ~TemporaryBlock() { memoryManager->Free(data); }
    TemporaryBlock(const TemporaryBlock&) = delete;
    TemporaryBlock& operator=(const TemporaryBlock&) = delete;

    MemoryManager* memoryManager;
    uint8_t* data;
};

// Grey of a colour pixel with the single-precision weights of the engine.
uint8_t Grey(uint8_t red, uint8_t green, uint8_t blue)
{
    const float grey = 0.222f * red + 0.707f * green + 0.071f * blue;
    return static_cast<uint8_t>(grey);
}

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(static_cast<int>(255.0f * value));
}

std::string FormatError(const std::string& name)
{
    return "Incorrect \"" + name + "\" file format";
}

constexpr uint32_t tgaHeaderSize = 18;

uint16_t Little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

Image::~Image()
{
    Free();
}

void Image::Create(Log* newLog, MemoryManager* newMemoryManager, uint32_t newWidth, uint32_t newHeight,
                   uint32_t newBitsPerPixel, bool newPooled)
{
    Free();
    log = newLog;
    memoryManager = newMemoryManager;
    width = newWidth;
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    pooled = newPooled;
    empty = false;
    pixels = static_cast<uint8_t*>(memoryManager->Allocate(DataSize(), pooled));
}

void Image::Free()
{
    if (!empty) {
        memoryManager->Free(pixels);
        pixels = nullptr;
    }
    empty = true;
}

void Image::Copy(const Image& source, bool newPooled)
{
    Create(source.log, source.memoryManager, source.width, source.height, source.bitsPerPixel, newPooled);
    std::memcpy(pixels, source.pixels, DataSize());
}

void Image::ReplaceWith(const Image& result)
{
    Create(result.log, result.memoryManager, result.width, result.height, result.bitsPerPixel, pooled);
    std::memcpy(pixels, result.pixels, DataSize());
}

void Image::TakeOver(Image& other)
{
    Free();
    log = other.log;
    memoryManager = other.memoryManager;
    width = other.width;
    height = other.height;
    bitsPerPixel = other.bitsPerPixel;
    pixels = other.pixels;
    pooled = other.pooled;
    empty = other.empty;
    other.pixels = nullptr;
    other.empty = true;
}

void Image::CreateDefault(Log* newLog, MemoryManager* newMemoryManager)
{
    Create(newLog, newMemoryManager, 64, 64, 24, true);
    Fill(Color(0.0f, 0.0f, 0.0f, 1.0f));
    Image tile;
    tile.Create(newLog, newMemoryManager, 8, 8, 32, true);
    tile.Fill(Color(1.0f, 1.0f, 0.0f, 1.0f));
    for (uint32_t i = 0; i < 8; ++i)
        for (uint32_t j = 0; j < 8; ++j)
            if ((i + j) % 2 == 0)
                Blit(tile, 8 * i, 8 * j);
}

void Image::ConvertBpp(uint32_t newBitsPerPixel, Image* target)
{
    if (newBitsPerPixel == bitsPerPixel) {
        if (target)
            target->Copy(*this, true);
        return;
    }
    Image converted;
    Image& result = target ? *target : converted;
    result.Create(log, memoryManager, width, height, newBitsPerPixel, true);

    const uint32_t count = width * height;
    const uint8_t* from = pixels;
    uint8_t* to = result.pixels;
    for (uint32_t i = 0; i < count; ++i) {
        switch (bitsPerPixel * 100 + newBitsPerPixel) {
        case 824:
            to[0] = to[1] = to[2] = from[0];
            break;
        case 832:
            to[0] = to[1] = to[2] = to[3] = from[0];
            break;
        case 2408:
            to[0] = Grey(from[0], from[1], from[2]);
            break;
        case 2432:
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
            break;
        case 3208:
            to[0] = from[3];
            break;
        case 3224:
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            break;
        default:
            break;
        }
        from += bitsPerPixel / 8;
        to += newBitsPerPixel / 8;
    }
    if (!target)
        ReplaceWith(converted);
}

void Image::SwapRedBlue()
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return;
    const uint32_t step = BytesPerPixel();
    for (uint8_t *pixel = pixels, *end = pixels + DataSize(); pixel < end; pixel += step)
        std::swap(pixel[0], pixel[2]);
}

void Image::FlipVertical()
{
    const uint32_t rowSize = RowSize();
    for (uint32_t low = 0, high = height; low + 1 < high; ++low, --high)
        std::swap_ranges(pixels + low * rowSize, pixels + (low + 1) * rowSize, pixels + (high - 1) * rowSize);
}

void Image::Resample(const Image& source, uint32_t newWidth, uint32_t newHeight, int mode, bool newPooled)
{
    if (mode == boxAverage) {
        newWidth = std::max<uint32_t>(source.width / 2, 1);
        newHeight = std::max<uint32_t>(source.height / 2, 1);
    }
    if (newWidth == source.width && newHeight == source.height) {
        Copy(source, newPooled);
        return;
    }
    const uint32_t bytes = source.BytesPerPixel();
    Image result;
    result.Create(source.log, source.memoryManager, newWidth, newHeight, source.bitsPerPixel, newPooled);
    uint8_t* to = result.pixels;

    if (mode == boxAverage) {
        for (uint32_t j = 0; j < newHeight; ++j) {
            const uint32_t y0 = std::min(2 * j, source.height - 1);
            const uint32_t y1 = std::min(y0 + 1, source.height - 1);
            for (uint32_t i = 0; i < newWidth; ++i) {
                const uint32_t x0 = std::min(2 * i, source.width - 1);
                const uint32_t x1 = std::min(x0 + 1, source.width - 1);
                const uint8_t* a = source.Pixel(x0, y0);
                const uint8_t* b = source.Pixel(x1, y0);
                const uint8_t* c = source.Pixel(x0, y1);
                const uint8_t* d = source.Pixel(x1, y1);
                for (uint32_t k = 0; k < bytes; ++k)
                    *to++ = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
    } else {
        // Bilinear in 8.8 fixed point. The last row is taken a step below the
        // source's top so that its upper neighbour stays inside the source;
        // neighbours are clamped into the source.
        for (uint32_t y = 0; y < newHeight; ++y) {
            uint32_t sy = 0;
            if (newHeight > 1) {
                sy = static_cast<uint32_t>(uint64_t(y) * (source.height - 1) * 256 / (newHeight - 1));
                if (y == newHeight - 1 && sy > 0)
                    --sy;
            }
            const uint32_t iy = sy / 256, fy = sy % 256;
            const uint32_t iy1 = std::min(iy + 1, source.height - 1);
            for (uint32_t x = 0; x < newWidth; ++x) {
                uint32_t sx = 0;
                if (newWidth > 1)
                    sx = static_cast<uint32_t>(uint64_t(x) * (source.width - 1) * 256 / (newWidth - 1));
                const uint32_t ix = sx / 256, fx = sx % 256;
                const uint32_t ix1 = std::min(ix + 1, source.width - 1);
                const uint8_t* p00 = source.Pixel(ix, iy);
                const uint8_t* p10 = source.Pixel(ix1, iy);
                const uint8_t* p01 = source.Pixel(ix, iy1);
                const uint8_t* p11 = source.Pixel(ix1, iy1);
                for (uint32_t k = 0; k < bytes; ++k) {
                    const uint32_t sum = p00[k] * (256 - fx) * (256 - fy) + p10[k] * fx * (256 - fy) +
                                         p01[k] * (256 - fx) * fy + p11[k] * fx * fy;
                    *to++ = static_cast<uint8_t>(sum / 65536);
                }
            }
        }
    }
    TakeOver(result);
}

void Image::Resize(uint32_t newWidth, uint32_t newHeight)
{
    Image result;
    result.Resample(*this, newWidth, newHeight, bilinear, true);
    ReplaceWith(result);
}

void Image::Fill(const Color& color)
{
    uint8_t value[4];
    if (bitsPerPixel == 8) {
        const float grey = 0.222f * color.x + 0.707f * color.y + 0.071f * color.z;
        value[0] = Channel(grey);
    } else {
        value[0] = Channel(color.x);
        value[1] = Channel(color.y);
        value[2] = Channel(color.z);
        value[3] = Channel(color.w);
    }
    const uint32_t step = BytesPerPixel();
    for (uint8_t *pixel = pixels, *end = pixels + DataSize(); pixel < end; pixel += step)
        std::memcpy(pixel, value, step);
}

void Image::Blit(const Image& source, uint32_t x, uint32_t y)
{
    Image converted;
    const Image* from = &source;
    if (source.bitsPerPixel != bitsPerPixel) {
        converted.Copy(source, true);
        converted.ConvertBpp(bitsPerPixel);
        from = &converted;
    }
    if (x >= width || y >= height)
        return;
    const uint32_t columns = std::min(x + from->width, width) - x;
    const uint32_t rows = std::min(y + from->height, height) - y;
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(Pixel(x, y + row), from->Pixel(0, row), columns * BytesPerPixel());
}

void Image::SetAlphaFromImage(Image& target) const
{
    Image resized;
    const Image* opacity = this;
    if (width != target.width || height != target.height) {
        resized.Copy(*this, true);
        resized.Resize(target.width, target.height);
        opacity = &resized;
    }
    Image result;
    target.ConvertBpp(32, &result);
    const uint32_t count = target.width * target.height;
    const uint32_t step = opacity->BytesPerPixel();
    const uint32_t channel = opacity->bitsPerPixel == 8 ? 0 : (opacity->bitsPerPixel == 24 ? 2 : 3);
    for (uint32_t i = 0; i < count; ++i)
        result.pixels[i * 4 + 3] = opacity->pixels[i * step + channel];
    target.Create(result.log, result.memoryManager, result.width, result.height, 32, true);
    std::memcpy(target.pixels, result.pixels, target.DataSize());
}

bool Image::Load(FileManager* fileManager, Log* newLog, MemoryManager* newMemoryManager, const std::string& name)
{
    const std::string extension = ToLowerCopy(GetExtension(name));
    if (extension == "tga" || extension == "jpg") {
        std::unique_ptr<FileBinary> file;
        try {
            file.reset(fileManager->OpenBinary(name, false, extension == "jpg"));
        } catch (const FileError& error) {
            newLog->Error(error.message);
            return false;
        }
        return extension == "tga" ? ReadTga(*file, newLog, newMemoryManager, name)
                                  : ReadJpeg(*file, newLog, newMemoryManager, name);
    }
    newLog->Error("Unknown \"" + name + "\" image file type");
    return false;
}

bool Image::Save(FileManager* fileManager, const std::string& name)
{
    const std::string extension = GetExtension(name);
    if (extension == "tga")
        return SaveTga(fileManager, name);
    if (extension == "jpg")
        return SaveJpeg(fileManager, name);
    log->Error("Unknown \"" + name + "\" image file type");
    return false;
}

bool Image::ReadTga(FileBinary& file, Log* newLog, MemoryManager* newMemoryManager, const std::string& name)
{
    log = newLog;
    memoryManager = newMemoryManager;
    try {
        DecodeTga(file, name);
        return true;
    } catch (const FileError& error) {
        newLog->Error(error.message);
        return false;
    }
}

// The header, an image ID and colour map that are skipped (a colour map is
// never applied: 8-bit pixels are grey values), then the pixels, raw or in
// run-length packets. Everything the header declares is checked against the
// bytes that are there before any pixel is produced.
void Image::DecodeTga(FileBinary& file, const std::string& name)
{
    uint8_t header[tgaHeaderSize];
    file.Read(tgaHeaderSize, header);
    const uint32_t idLength = header[0];
    const bool runLength = (header[2] & 8) != 0;
    const uint32_t mapLength = Little16(header + 5);
    const uint32_t mapEntryBits = header[7];
    const uint32_t newWidth = Little16(header + 12);
    const uint32_t newHeight = Little16(header + 14);
    const uint32_t depth = header[16];
    const bool topFirst = (header[17] & 32) != 0;

    if (newWidth < 1 || newHeight < 1 || newWidth > maxSide || newHeight > maxSide ||
        (depth != 8 && depth != 16 && depth != 24 && depth != 32))
        throw FileError(FormatError(name));

    const uint32_t skipped = idLength + mapLength * mapEntryBits / 8;
    const uint32_t remaining = static_cast<uint32_t>(file.size) - std::min<uint32_t>(file.size, file.position);
    if (skipped > remaining)
        throw FileError(FormatError(name));
    const uint32_t dataSize = remaining - skipped;
    const uint32_t pixelBytes = depth / 8;
    const uint32_t pixelCount = newWidth * newHeight;
    const uint32_t imageBytes = pixelCount * pixelBytes;
    // A run-length packet of one byte and one pixel gives at most 128 pixels.
    if (runLength ? uint64_t(dataSize) * 128 < uint64_t(pixelCount) * (pixelBytes + 1) : dataSize < imageBytes)
        throw FileError(FormatError(name));

    file.Seek(static_cast<int32_t>(skipped), 2);
    TemporaryBlock data(memoryManager, std::max<uint32_t>(dataSize, 1));
    file.Read(static_cast<int32_t>(dataSize), data.data);

    std::unique_ptr<TemporaryBlock> decoded;
    const uint8_t* filePixels = data.data;
    if (runLength) {
        decoded = std::make_unique<TemporaryBlock>(memoryManager, imageBytes);
        const uint8_t* in = data.data;
        const uint8_t* inEnd = data.data + dataSize;
        uint8_t* out = decoded->data;
        uint32_t produced = 0;
        while (produced < pixelCount) {
            if (in >= inEnd)
                throw FileError(FormatError(name));
            const uint8_t packet = *in++;
            // A last packet that runs past the picture is cut at its end.
            const uint32_t count = std::min<uint32_t>((packet & 127u) + 1, pixelCount - produced);
            const uint32_t needed = (packet & 128u) ? pixelBytes : count * pixelBytes;
            if (static_cast<uint32_t>(inEnd - in) < needed)
                throw FileError(FormatError(name));
            if (packet & 128u) {
                for (uint32_t i = 0; i < count; ++i, out += pixelBytes)
                    std::memcpy(out, in, pixelBytes);
            } else {
                std::memcpy(out, in, needed);
                out += needed;
            }
            in += needed;
            produced += count;
        }
        filePixels = decoded->data;
    }

    const uint32_t imageDepth = depth == 16 ? 32 : depth;
    Create(log, memoryManager, newWidth, newHeight, imageDepth, true);
    const uint32_t rowBytes = newWidth * pixelBytes;
    for (uint32_t row = 0; row < newHeight; ++row) {
        const uint8_t* in = filePixels + row * rowBytes;
        uint8_t* out = pixels + (newHeight - 1 - row) * RowSize();
        for (uint32_t x = 0; x < newWidth; ++x, in += pixelBytes) {
            switch (depth) {
            case 8:
                *out++ = in[0];
                break;
            case 16: {
                const uint32_t v = Little16(in);
                *out++ = static_cast<uint8_t>(((v >> 10) & 31) << 3);
                *out++ = static_cast<uint8_t>(((v >> 5) & 31) << 3);
                *out++ = static_cast<uint8_t>((v & 31) << 3);
                *out++ = (v & 0x8000) ? 255 : 0;
                break;
            }
            default:
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
                if (depth == 32)
                    *out++ = in[3];
                break;
            }
        }
    }
    // The rows were reversed on the way in; a file that stored the bottom row
    // first is put back so that row 0 is the bottom row in both cases.
    if (!topFirst)
        FlipVertical();
}

bool Image::SaveTga(FileManager* fileManager, const std::string& name)
{
    try {
        std::unique_ptr<FileBinary> file(fileManager->OpenBinary(name, true, false));
        const bool grey = bitsPerPixel == 8;
        uint8_t header[tgaHeaderSize] = {};
        header[1] = grey ? 1 : 0;
        header[2] = grey ? 1 : 2;
        if (grey) {
            header[5] = 0;
            header[6] = 1; // 256 entries
            header[7] = 24;
        }
        header[12] = static_cast<uint8_t>(width);
        header[13] = static_cast<uint8_t>(width >> 8);
        header[14] = static_cast<uint8_t>(height);
        header[15] = static_cast<uint8_t>(height >> 8);
        header[16] = static_cast<uint8_t>(bitsPerPixel);
        header[17] = 32;
        file->Write(header, tgaHeaderSize);

        if (grey) {
            uint8_t map[768];
            for (int i = 0; i < 256; ++i)
                map[i * 3] = map[i * 3 + 1] = map[i * 3 + 2] = static_cast<uint8_t>(i);
            file->Write(map, sizeof map);
            for (uint32_t row = height; row-- > 0;)
                file->Write(pixels + row * RowSize(), static_cast<int32_t>(RowSize()));
        } else {
            TemporaryBlock block(memoryManager, DataSize());
            const uint32_t step = BytesPerPixel();
            uint8_t* out = block.data;
            for (uint32_t row = height; row-- > 0;) {
                const uint8_t* in = pixels + row * RowSize();
                for (uint32_t x = 0; x < width; ++x, in += step, out += step) {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    if (step == 4)
                        out[3] = in[3];
                }
            }
            file->Write(block.data, static_cast<int32_t>(DataSize()));
        }
        return true;
    } catch (const FileError& error) {
        log->Error(error.message);
        return false;
    }
}

bool Image::ReadJpeg(FileBinary& file, Log* newLog, MemoryManager* newMemoryManager, const std::string& name)
{
    log = newLog;
    memoryManager = newMemoryManager;
    std::string message;
    if (DecodeJpeg(file, message))
        return true;
    Free();
    newLog->Error(message.empty() ? FormatError(name) : FormatError(name) + " (" + message + ")");
    return false;
}

// libjpeg reports a damaged file by a jump back to the setjmp below: nothing
// with a destructor lives in this frame across the libjpeg calls.
bool Image::DecodeJpeg(FileBinary& file, std::string& message)
{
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
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > maxSide ||
        info.image_height > maxSide) {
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
    Create(log, memoryManager, info.output_width, info.output_height,
           8 * static_cast<uint32_t>(info.output_components), true);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * RowSize();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    FlipVertical();
    return true;
}

bool Image::SaveJpeg(FileManager* fileManager, const std::string& name)
{
    // JPEG keeps grey or colour: anything else is saved as colour.
    Image converted;
    const Image* picture = this;
    if (bitsPerPixel != 8 && bitsPerPixel != 24) {
        ConvertBpp(24, &converted);
        picture = &converted;
    }
    std::vector<uint8_t> bytes;
    std::string message;
    const bool encoded = JpegEncoder::Encode(
        picture->width, picture->height, picture->BytesPerPixel(), 85,
        [picture](uint32_t row) { return picture->Pixel(0, picture->height - 1 - row); }, bytes, message);
    if (!encoded) {
        log->Error("Failed to save \"" + name + "\"" + (message.empty() ? "" : " (" + message + ")"));
        return false;
    }

    const std::string path = fileManager->FullPath(name);
    CreateDirectories(path);
    std::FILE* file = std::fopen(platform::ToHostPath(path).c_str(), "wb");
    if (!file) {
        log->Error("Failed to save \"" + name + "\"");
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    log->Error("Failed to save \"" + name + "\"");
    return false;
}

} // namespace VantorEngine
