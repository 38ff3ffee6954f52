#pragma once
// The TGA reader and writer of images. Files are read in 8 (grey), 16, 24
// and 32 bits, raw or run-length, stored bottom row or top row first; they
// are written grey (with a grey colour map) or colour (with the alpha channel
// of a 32-bit image), top row first, raw.
#include <string>

namespace VantorEngine {

class FileBinary;
class Image;

class TgaCodec {
public:
    // Decodes a whole file into the image, whose log and memory manager are
    // set; throws FileError, naming the file, when it is damaged.
    static void Read(FileBinary& file, Image& image, const std::string& name);
    // Writes an 8-, 24- or 32-bit image; throws FileError when writing fails.
    static void Write(const Image& image, FileBinary& file);
};

} // namespace VantorEngine
