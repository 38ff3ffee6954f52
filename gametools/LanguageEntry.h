#pragma once
// One of the languages the game runs in: its two-letter code (which names the
// texts and fonts files), its Windows language identifier and the C runtime's
// locale name for it.
#include <cstdint>
#include <string>
#include <vector>

namespace GameTools {

struct LanguageEntry {
    std::string code;
    uint32_t lcid;
    std::string name;
};

// The six languages in their order of preference: English, Russian, German,
// French, Italian, Spanish.
std::vector<LanguageEntry> MakeLanguageTable();

} // namespace GameTools
