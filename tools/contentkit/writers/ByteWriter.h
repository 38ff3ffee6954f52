#pragma once
// Little-endian byte sink shared by every writer of the content kit: the
// numbers, the two string layouts and the 13-byte typed-file header.
#include <cstdint>
#include <string>

namespace ContentKit {

class ByteWriter {
public:
    void U8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value);
    void Bytes(const std::string& data) { bytes += data; }

    // One byte n (the text's bytes plus the terminating zero), the text, zero.
    // Throws std::invalid_argument for text longer than 254 bytes.
    void NarrowString(const std::string& text);
    // One byte n (UTF-16 units plus the terminating zero), the units, zero.
    void WideString(const std::u16string& text);

    // Total size, five magic letters, version.
    void Header(uint32_t totalSize, const char (&magic)[6], int32_t version);
    // Rewrites the first four bytes with the final size.
    void PatchTotalSize();

    std::size_t Size() const { return bytes.size(); }
    const std::string& Data() const { return bytes; }
    std::string Take() { return std::move(bytes); }

private:
    std::string bytes;
};

} // namespace ContentKit
