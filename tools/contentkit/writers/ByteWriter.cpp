/*
 * Builds a file in memory as one growing string of bytes. Every number wider than a byte is split
 * by shifts into U8 calls, low byte first, so the result doesn't depend on the host's byte order.
 * A writer calls Header first, appends the body, and calls PatchTotalSize last, because the size
 * is unknown until then.
 */
#include "tools/contentkit/writers/ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace ContentKit {

void ByteWriter::U16(uint16_t value)
{
    U8(static_cast<uint8_t>(value & 0xFF));
    U8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        U8(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

void ByteWriter::F32(float value)
{
    // Copying the bits keeps the float exact; a cast to an integer would round it instead.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void ByteWriter::NarrowString(const std::string& text)
{
    if (text.size() > 254) {
        throw std::invalid_argument("string longer than 254 characters: " + text.substr(0, 32) + "...");
    }
    // The count includes the zero, so 254 characters give 255, the most a byte holds; "abc"
    // becomes 4, a, b, c, 0.
    U8(static_cast<uint8_t>(text.size() + 1));
    bytes += text;
    U8(0);
}

void ByteWriter::WideString(const std::u16string& text)
{
    if (text.size() > 254) {
        throw std::invalid_argument("wide string longer than 254 units");
    }
    U8(static_cast<uint8_t>(text.size() + 1));
    for (char16_t unit : text) {
        U16(static_cast<uint16_t>(unit));
    }
    U16(0);
}

void ByteWriter::Header(uint32_t totalSize, const char (&magic)[6], int32_t version)
{
    U32(totalSize);
    // The array's sixth char is the literal's terminating zero, which stays out of the file.
    bytes.append(magic, 5);
    I32(version);
}

void ByteWriter::PatchTotalSize()
{
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // A size of 300 is stored as 44, 1, 0, 0. The second condition keeps the loop inside a buffer
    // shorter than four bytes.
    for (int i = 0; i < 4 && i < static_cast<int>(bytes.size()); ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
}

} // namespace ContentKit
