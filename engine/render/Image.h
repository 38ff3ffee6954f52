#pragma once
// A picture in system memory: width x height pixels of 8 (grey), 24 (red,
// green, blue) or 32 bits (red, green, blue, alpha). Rows follow each other
// directly and row 0 is the bottom row of the picture; every reader produces
// this order and every writer expects it. The pixel block comes from the
// memory manager and goes back to it in Free and on destruction.
//
// Textures load their pictures into images (TGA or JPEG), merge an opacity
// picture into the alpha channel and keep scaled copies as mip levels; the
// screen capture fills an image from the frame and saves it.
#include "engine/core/Color.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class FileBinary;
class FileManager;
class Log;
class MemoryManager;

class Image {
public:
    // The largest width or height a picture file may declare. Larger values
    // come only from damaged files and would ask for gigabytes of pixels.
    static constexpr uint32_t MaxSide = 8192;

    // Resample modes.
    static constexpr int Bilinear = 1;
    static constexpr int BoxAverage = 3;

    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Frees any held block and allocates width x height x bpp / 8 bytes,
    // not cleared.
    void Create(Log* log, MemoryManager* memoryManager, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                bool pooled);
    void Free();
    void Copy(const Image& source, bool pooled);
    // The picture shown in place of a texture that cannot be read: 64 x 64,
    // 24 bits, 8 x 8 cells of 8 pixels, yellow and black, yellow at the
    // bottom-left corner.
    void CreateDefault(Log* log, MemoryManager* memoryManager);

    // Converts to 8, 24 or 32 bits: into target (created pooled), or in place
    // when target is null.
    void ConvertBpp(uint32_t newBitsPerPixel, Image* target = nullptr);
    // Exchanges the first and third byte of every 24- or 32-bit pixel.
    void SwapRedBlue();
    // Reverses the order of the rows.
    void FlipVertical();
    // Makes this image a scaled copy of source: mode 1 bilinear, mode 3 the
    // average of each 2 x 2 block (the target is half the source's size).
    void Resample(const Image& source, uint32_t newWidth, uint32_t newHeight, int mode, bool pooled);
    // Bilinear resample of the image into itself.
    void Resize(uint32_t newWidth, uint32_t newHeight);
    // Every pixel gets the colour (channels 0..1, truncated after x 255).
    void Fill(const Color& color);
    // Copies source with its bottom-left pixel at column x, row y, clipped at
    // this image's right and top edges.
    void Blit(const Image& source, uint32_t x, uint32_t y);
    // Called on an opacity picture: target becomes 32 bits with this
    // picture's grey (8 bits), blue (24 bits) or alpha (32 bits) as its alpha,
    // this picture scaled to the target's size first when needed.
    void SetAlphaFromImage(Image& target) const;

    // Reads "tga" or "jpg" (by the extension, any case). False, with the
    // reason logged, when the file is missing, damaged or of another type.
    bool Load(FileManager* fileManager, Log* log, MemoryManager* memoryManager, const std::string& name);
    // Writes "tga" or "jpg" (the extension in lower case), making the folders
    // on the way. False, with the file's full path and the reason logged
    // (the folder's, when one cannot be made), when it cannot be written.
    bool Save(FileManager* fileManager, const std::string& name);

    // The readers behind Load, over a file already open (the fuzz targets
    // feed them files held in memory), one per format: they set the image's
    // log and memory manager and hand the file to the format's codec.
    // Failures are logged as in Load.
    bool ReadTga(FileBinary& file, Log* log, MemoryManager* memoryManager, const std::string& name);
    bool ReadJpeg(FileBinary& file, Log* log, MemoryManager* memoryManager, const std::string& name);

    // The logged text of a damaged or foreign picture file, with what is
    // wrong with it in brackets when given.
    static std::string FormatError(const std::string& name, const std::string& what = std::string());

    uint32_t BytesPerPixel() const { return bitsPerPixel / 8; }
    uint32_t RowSize() const { return width * BytesPerPixel(); }
    uint32_t DataSize() const { return width * height * bitsPerPixel / 8; }
    uint8_t* Pixel(uint32_t x, uint32_t y) { return pixels + (y * width + x) * BytesPerPixel(); }
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return pixels + (y * width + x) * BytesPerPixel(); }

    bool empty = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint8_t* pixels = nullptr;
    bool pooled = false;

private:
    bool SaveTga(FileManager* fileManager, const std::string& name);
    bool SaveJpeg(FileManager* fileManager, const std::string& name);
    // Re-creates this image with the size and depth of result, keeping its
    // own pooled choice, and copies the result's pixels in.
    void ReplaceWith(const Image& result);
    // Takes other's block and fields; other becomes empty.
    void TakeOver(Image& other);
};

} // namespace VantorEngine
