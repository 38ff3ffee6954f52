// The game's typed binary files on any bytes: the input is opened as a typed
// file of one format; a header that passes is followed by reading its body
// as the owners do, in numbers and strings. A bad file must be refused with
// a FileError, never crash, hang or leak.
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "gametools/CheckedFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("checkedfile_fuzz");
    if (size > (1u << 18))
        return 0;
    services.Write("usersdata/highscores.hsf", data, size);
    // The folder holds no packs: one file manager serves every input.
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    GameTools::CheckedFile typed(&files, "CVHSF", 102);
    try {
        typed.Open(0, "usersdata\\highscores.hsf");
        VantorEngine::FileBinary& body = *typed.File();
        // A body is read until its end, whatever the owner expects of it.
        while (body.position < body.size) {
            int32_t number = 0;
            int32_t got = 0;
            body.Read(4, &number, &got);
            std::string narrow;
            std::u16string wide;
            body.ReadString(narrow);
            body.ReadWString(wide);
        }
    } catch (const VantorEngine::FileError&) {
        // Refused, or a string cut short by the end of the file.
    }
    typed.Close();
    services.log.ClearFrameMessages();
    return 0;
}
