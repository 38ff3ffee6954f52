// The pack reader on any bytes: the file manager mounts the input as the one
// pack of its pack folder, then opens and lists every entry it found. A bad
// pack must be refused with a logged error, never crash, hang or leak.
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/PackFile.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("pack_fuzz");
    services.Write("Data/input.pak", data, size);

    VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "Data");
    if (!files.packs.empty()) {
        std::vector<std::string> names;
        // A few entries are enough to reach every path of the reader; opening
        // thousands would only slow the search down.
        for (const auto& [name, entry] : files.packs[0]->entries) {
            if (names.size() == 32)
                break;
            names.push_back(name);
        }
        for (const std::string& name : names) {
            uint32_t size = 0;
            if (files.FindInPacks(name, &size, nullptr)) {
                std::vector<uint8_t> bytes(size);
                files.FindInPacks(name, nullptr, bytes.data());
            }
            // Names that would leave the fuzzing folder are not opened as files.
            if (name.find(':') != std::string::npos || name.find("..") != std::string::npos ||
                (!name.empty() && (name[0] == '\\' || name[0] == '/')))
                continue;
            try {
                std::unique_ptr<VantorEngine::FileBinary> file(files.OpenBinary(name, false, false));
                std::vector<uint8_t> bytes(static_cast<size_t>(file->size));
                if (!bytes.empty())
                    file->Read(file->size, bytes.data());
            } catch (const VantorEngine::Error&) {
                // A name that is also a folder on disk.
            }
        }
        std::vector<std::string> list;
        files.ListFiles("data", "*.ini", list);
    }
    services.log.ClearFrameMessages();
    return 0;
}
