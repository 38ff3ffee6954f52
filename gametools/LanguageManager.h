#pragma once
// Decides once, at start-up, which language the program runs in, and sets the
// process up for it. The registry value "Language" under the product key
// (machine root first, then the user's) wins when that language's data is
// installed; when there is no such value, the language of the user's locale
// (LC_ALL, LC_MESSAGES, LANG) when it is installed; otherwise the first
// installed language of the table; English when none is. A language is installed when both "data\fonts_" and "data\texts_"
// with its code and ".ini" exist, loose or in a pack. When the language asked
// for, or English when none was, is not installed, the log says which file is
// missing and what is used instead.
#include "gametools/LanguageEntry.h"

#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
} // namespace VantorEngine

namespace GameTools {

class LanguageManager {
public:
    explicit LanguageManager(VantorEngine::FileManager* fileManager);
    virtual ~LanguageManager();
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // The first entry whose code equals the given one ignoring case; null when none does.
    const LanguageEntry* FindLanguage(const std::string& code) const;

    VantorEngine::FileManager* fileManager;
    std::vector<LanguageEntry> languages;
    // One of the table's entries; its code names the texts and fonts files.
    const LanguageEntry* chosen = nullptr;

private:
    // The table's code of the user's locale language; empty when it is none of them.
    std::string LocaleLanguageCode() const;
    bool IsInstalled(const std::string& code) const;
    // The first of the language's two files that is neither on disk nor in
    // a pack; empty when both are there.
    std::string MissingFile(const std::string& code) const;
    // Says in the log, naming the missing file, when the language asked for
    // (English when none was) is not installed, and what is used instead.
    void SayFallback(const std::string& wanted) const;
};

} // namespace GameTools
