// The game texts on any bytes: the input is the texts file of a language read
// in its own code page (English and Russian), and every key it holds is
// looked up. No content may crash, hang or leak.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "gametools/GameTexts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("texts_fuzz");
    if (size > (1u << 18))
        return 0;
    // The folder holds no packs: one file manager serves every input.
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    for (const char* language : {"en", "ru"}) {
        services.Write(std::string("data/texts_") + language + ".ini", data, size);
        try {
            GameTools::GameTexts texts(&services.log, &files, language);
            std::vector<std::string> keys;
            for (const auto& [key, text] : texts.texts)
                keys.push_back(key);
            for (const std::string& key : keys)
                texts.GetText(key);
            texts.GetText("UNKNOWN_KEY");
            texts.GetTextNumbered("TIP_", 3);
        } catch (const VantorEngine::Error&) {
            // A file that cannot be read at all is the fatal error of its owner.
        }
        services.log.ClearFrameMessages();
    }
    return 0;
}
