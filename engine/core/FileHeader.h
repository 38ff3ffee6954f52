#pragma once
// The 13 bytes at the start of every typed binary file, packed and
// little-endian: read or written with one FileBinary::Read or Write.
#include <cstdint>

namespace VantorEngine {

#pragma pack(push, 1)
struct FileHeader {
    uint32_t totalSize; // the whole file in bytes, header included
    char magic[5];      // five ASCII letters, no terminator
    int32_t version;
};
#pragma pack(pop)

static_assert(sizeof(FileHeader) == 13, "the file header is 13 packed bytes");

} // namespace VantorEngine
