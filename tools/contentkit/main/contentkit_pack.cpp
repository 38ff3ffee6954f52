// contentkit_pack FOLDER PACK: packs every file below FOLDER into the pack
// archive PACK, names relative to FOLDER with backslashes.
#include "tools/contentkit/writers/PackWriter.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentkit_pack FOLDER PACK\n");
        return 2;
    }
    try {
        const int count = ContentKit::PackFolder(argv[1], argv[2]);
        if (count < 0) {
            std::fprintf(stderr, "contentkit_pack: cannot pack %s into %s\n", argv[1], argv[2]);
            return 1;
        }
        std::printf("%d files packed into %s\n", count, argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentkit_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
