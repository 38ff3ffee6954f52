/*
 * Allocates, converts, scales and combines pixel pictures, and moves them to and from TGA and JPEG
 * files. Create gives back the held block before it asks for a new one, so an operation that still
 * needs the old pixels builds its result in a local image and then copies it back with ReplaceWith
 * or takes its block with TakeOver. The empty flag, not the pixel pointer or the size, tells
 * whether there is a block to free. Load and Save pick the codec by extension and turn file errors
 * into a logged reason and false.
 */
#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/TgaCodec.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace VantorEngine {

namespace {

// Grey of a colour pixel with the single-precision weights of the engine.
uint8_t Grey(uint8_t red, uint8_t green, uint8_t blue)
{
    // The weights add up to 1 and the fraction is cut, not rounded: pure red 255 gives 56.61 and
    // so 56, pure green 180.
    const float grey = 0.222f * red + 0.707f * green + 0.071f * blue;
    return static_cast<uint8_t>(grey);
}

// The step through int keeps a value above 1 defined, as converting an out-of-range float straight
// to a byte is not: 0.5 gives 127, while 1.1 gives 280, which wraps to 24.
uint8_t Channel(float value)
{
    return static_cast<uint8_t>(static_cast<int>(255.0f * value));
}

} // namespace

Image::~Image()
{
    // A destructor must not raise: a fatal error here (a block the memory
    // manager does not know) has been logged, and raised while another is
    // on its way it would end the program before that one is reported.
    try {
        Free();
    } catch (const Error&) {}
}

void Image::Create(Log* newLog, MemoryManager* newMemoryManager, uint32_t newWidth, uint32_t newHeight,
                   uint32_t newBitsPerPixel, bool newPooled)
{
    // The old block must go back to the manager it came from, so this precedes the change of
    // memoryManager.
    Free();
    log = newLog;
    memoryManager = newMemoryManager;
    // DataSize multiplies these three in 32 bits before it divides by 8. A picture of MaxSide x
    // MaxSide at 32 bits makes 2^31, which fits; 2^32 bits or more would wrap.
    width = newWidth;
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    pooled = newPooled;
    // Held only once the block is there: a failed allocation leaves nothing to free.
    pixels = static_cast<uint8_t*>(memoryManager->Allocate(DataSize(), pooled));
    empty = false;
}

void Image::Free()
{
    // A second call finds the image empty and does nothing. Width, height and depth keep their old
    // values, so DataSize can be nonzero without a block.
    if (!empty) {
        memoryManager->Free(pixels);
        pixels = nullptr;
    }
    empty = true;
}

// The source must be another image: Create frees this image's block before the source's pixels are
// read.
void Image::Copy(const Image& source, bool newPooled)
{
    Create(source.log, source.memoryManager, source.width, source.height, source.bitsPerPixel, newPooled);
    std::memcpy(pixels, source.pixels, DataSize());
}

// Copies instead of taking the block because the working images passed in are created pooled, and
// taking theirs would change this image's own choice.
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
    // Without these two lines the destructor of the other image would free the block that now
    // belongs here.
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
    // Cells whose column and row add up to an even number turn yellow: (0, 0) and (1, 1) do, (1,
    // 0) stays black. The tile has 32 bits and the picture 24, so Blit converts a copy of it on
    // each call.
    for (uint32_t i = 0; i < 8; ++i)
        for (uint32_t j = 0; j < 8; ++j)
            if ((i + j) % 2 == 0)
                Blit(tile, 8 * i, 8 * j);
}

void Image::ConvertBpp(uint32_t newBitsPerPixel, Image* target)
{
    // The target must not be this image, since creating it would free the pixels about to be read.
    // In place there is nothing to do when the depth already matches.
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
        // Both depths are packed into one number, old x 100 + new, so 24 to 32 bits is 2432. A
        // pair without a case writes nothing and leaves the new block as it was allocated.
        switch (bitsPerPixel * 100 + newBitsPerPixel) {
        case 824:
            to[0] = to[1] = to[2] = from[0];
            break;
        // The grey also becomes the alpha, so black turns fully transparent and white opaque; from
        // 24 bits the alpha is 255 throughout.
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
            // Keeps the alpha and not the grey of the colours, unlike the 24-bit case.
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
    // The upper bound is one past its row, so a height of 0 ends at once without wrapping. With 5
    // rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    for (uint32_t low = 0, high = height; low + 1 < high; ++low, --high)
        std::swap_ranges(pixels + low * rowSize, pixels + (low + 1) * rowSize, pixels + (high - 1) * rowSize);
}

void Image::Resample(const Image& source, uint32_t newWidth, uint32_t newHeight, int mode, bool newPooled)
{
    // Box mode ignores the size asked for: 5 x 1 becomes 2 x 1, and no side falls below 1.
    if (mode == BoxAverage) {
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

    if (mode == BoxAverage) {
        for (uint32_t j = 0; j < newHeight; ++j) {
            // The clamps matter for a side of 1, where the same row or column is counted twice.
            // With an odd side above 1 the last row or column is not read: of 5 columns, 0 to 3
            // are used.
            const uint32_t y0 = std::min(2 * j, source.height - 1);
            const uint32_t y1 = std::min(y0 + 1, source.height - 1);
            for (uint32_t i = 0; i < newWidth; ++i) {
                const uint32_t x0 = std::min(2 * i, source.width - 1);
                const uint32_t x1 = std::min(x0 + 1, source.width - 1);
                const uint8_t* a = source.Pixel(x0, y0);
                const uint8_t* b = source.Pixel(x1, y0);
                const uint8_t* c = source.Pixel(x0, y1);
                const uint8_t* d = source.Pixel(x1, y1);
                // Adding 2 before the division rounds to the nearest value: 10, 10, 11, 11 add up
                // to 42 and give 11.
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
                // Maps the first row to the first and the last to the last, in 1/256 steps. The
                // product needs 64 bits: for sides of 8192 it comes near 2^34. With 3 rows scaled
                // to 5, row 1 gives 128, halfway between source rows 0 and 1.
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
                // The last column is not stepped back as the last row is: its fraction is 0 and
                // its right neighbour is clamped onto itself, so it is taken exactly.
                const uint32_t ix = sx / 256, fx = sx % 256;
                const uint32_t ix1 = std::min(ix + 1, source.width - 1);
                const uint8_t* p00 = source.Pixel(ix, iy);
                const uint8_t* p10 = source.Pixel(ix1, iy);
                const uint8_t* p01 = source.Pixel(ix, iy1);
                const uint8_t* p11 = source.Pixel(ix1, iy1);
                for (uint32_t k = 0; k < bytes; ++k) {
                    // The four weights add up to 65536, so the sum is at most 255 x 65536, which
                    // fits 32 bits. The division cuts the fraction.
                    const uint32_t sum = p00[k] * (256 - fx) * (256 - fy) + p10[k] * fx * (256 - fy) +
                                         p01[k] * (256 - fx) * fy + p11[k] * fx * fy;
                    *to++ = static_cast<uint8_t>(sum / 65536);
                }
            }
        }
    }
    // The result already has the pooled choice asked for, so its block can change hands without a
    // copy. Until here the source is untouched, even if it is this image.
    TakeOver(result);
}

void Image::Resize(uint32_t newWidth, uint32_t newHeight)
{
    Image result;
    result.Resample(*this, newWidth, newHeight, Bilinear, true);
    ReplaceWith(result);
}

void Image::Fill(const Color& color)
{
    uint8_t value[4];
    if (bitsPerPixel == 8) {
        // The grey is weighed from the float channels and cut once, at the end. Only the first
        // byte of value is set here, and only that one is copied, as step is 1.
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
    // The source stays as it is; a copy takes this image's depth. Pixels are then overwritten, not
    // blended, whatever alpha the source has.
    if (source.bitsPerPixel != bitsPerPixel) {
        converted.Copy(source, true);
        converted.ConvertBpp(bitsPerPixel);
        from = &converted;
    }
    // Must come before the clipping: with x beyond the width the unsigned subtraction below would
    // wrap to a huge count. At x 60 in a width of 64, a source 8 wide keeps min(68, 64) - 60 = 4
    // columns.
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
    // Reads the target's colours into a separate image, because re-creating the target below frees
    // its block. Any alpha the target had is overwritten.
    target.ConvertBpp(32, &result);
    const uint32_t count = target.width * target.height;
    const uint32_t step = opacity->BytesPerPixel();
    const uint32_t channel = opacity->bitsPerPixel == 8 ? 0 : (opacity->bitsPerPixel == 24 ? 2 : 3);
    for (uint32_t i = 0; i < count; ++i)
        result.pixels[i * 4 + 3] = opacity->pixels[i * step + channel];
    // The target ends up pooled whatever it was before, unlike after ReplaceWith.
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
            // The system says nothing of a file that is not there: that it is
            // missing is the reason.
            const bool missing = error.reason.empty() && !fileManager->Exists(name);
            // Goes to the log passed in, since the image's own is set only later, in the readers.
            newLog->Error(missing ? error.message + ": " + std::strerror(ENOENT) : error.Explained());
            return false;
        }
        return extension == "tga" ? ReadTga(*file, newLog, newMemoryManager, name)
                                  : ReadJpeg(*file, newLog, newMemoryManager, name);
    }
    newLog->Error("Unknown \"" + platform::ToShownPath(name) + "\" image file type");
    return false;
}

bool Image::Save(FileManager* fileManager, const std::string& name)
{
    const std::string extension = GetExtension(name);
    if (extension == "tga")
        return SaveTga(fileManager, name);
    if (extension == "jpg")
        return SaveJpeg(fileManager, name);
    // Uses the image's own log, so the image must have been created or loaded before it is saved.
    log->Error("Unknown \"" + platform::ToShownPath(name) + "\" image file type");
    return false;
}

bool Image::ReadTga(FileBinary& file, Log* newLog, MemoryManager* newMemoryManager, const std::string& name)
{
    log = newLog;
    memoryManager = newMemoryManager;
    try {
        TgaCodec::Read(file, *this, name);
        return true;
    } catch (const FileError& error) {
        newLog->Error(error.Explained());
        return false;
    }
}

bool Image::SaveTga(FileManager* fileManager, const std::string& name)
{
    // Opening and writing share one handler, so a FileError from either is logged and becomes
    // false; other exceptions pass through.
    try {
        std::unique_ptr<FileBinary> file(fileManager->OpenBinary(name, true, false));
        TgaCodec::Write(*this, *file);
        return true;
    } catch (const FileError& error) {
        log->Error(error.Explained());
        return false;
    }
}

bool Image::ReadJpeg(FileBinary& file, Log* newLog, MemoryManager* newMemoryManager, const std::string& name)
{
    // Set before decoding because the codec re-creates the image with the log and memory manager
    // it finds in it.
    log = newLog;
    memoryManager = newMemoryManager;
    std::string message;
    if (JpegCodec::Read(file, *this, message))
        return true;
    // Decoding can fail after the block was created, and this drops the half-filled picture. The
    // message may be empty, as for a side above MaxSide.
    Free();
    newLog->Error(FormatError(name, message));
    return false;
}

bool Image::SaveJpeg(FileManager* fileManager, const std::string& name)
{
    // Named by its full path, as the TGA writer's file names it.
    const std::string path = fileManager->FullPath(name);
    const std::string failed = "Failed to save \"" + platform::ToShownPath(path) + "\"";
    std::vector<uint8_t> bytes;
    std::string message;
    // The picture is encoded in memory before the file is opened: opening with "wb" empties an
    // existing file, which a failed encoding thus leaves alone.
    if (!JpegCodec::Write(*this, bytes, message)) {
        log->Error(failed + (message.empty() ? "" : " (" + message + ")"));
        return false;
    }
    try {
        CreateFoldersFor(path);
    } catch (const FileError& error) {
        log->Error(error.Explained());
        return false;
    }
    std::FILE* file = std::fopen(platform::ToHostPath(path).c_str(), "wb");
    if (!file) {
        // Kept at once, as building the text and logging may change errno.
        const int openError = errno;
        log->Error(failed + ": " + std::strerror(openError));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The write's error is saved before fclose can replace it. The file is closed either way, and
    // a failed close counts as a failure too, because buffered bytes may reach the disk only then.
    const int writeError = written ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    const int error = written ? errno : writeError;
    if (written && closed)
        return true;
    log->Error(failed + ": " + std::strerror(error));
    return false;
}

std::string Image::FormatError(const std::string& name, const std::string& what)
{
    return "Incorrect \"" + platform::ToShownPath(name) + "\" file format" + (what.empty() ? "" : " (" + what + ")");
}

} // namespace VantorEngine
