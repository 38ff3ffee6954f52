#include "gametools/LanguageManager.h"

#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "gametools/RegistryAccess.h"
#include "platform/locale/Locale.h"

namespace GameTools {

LanguageManager::LanguageManager(VantorEngine::FileManager* fileManager)
    : fileManager(fileManager), languages(MakeLanguageTable())
{
    std::string code;
    const bool fromRegistry = ReadRegistryString("Language", RegistryLocalMachine, code) ||
                              ReadRegistryString("Language", RegistryCurrentUser, code);
    // No installer writes the value here: without it the user's locale stands
    // in for the choice the user would have made when installing.
    if (!fromRegistry)
        code = LocaleLanguageCode();
    // The code names the data files as it was read.
    if (!code.empty() && !IsInstalled(code))
        code.clear();
    for (size_t i = 0; code.empty() && i < languages.size(); ++i) {
        if (IsInstalled(languages[i].code))
            code = languages[i].code;
    }
    if (code.empty())
        code = "en";

    chosen = FindLanguage(code);
    if (!chosen)
        chosen = FindLanguage("en");

    platform::ActivateKeyboardLayout(chosen->lcid);

    // Characters and collation follow the language; numbers stay English.
    platform::SetRuntimeLocale(platform::LocaleCategory::All, "english");
    platform::SetRuntimeLocale(platform::LocaleCategory::CharacterType, chosen->name);
    platform::SetRuntimeLocale(platform::LocaleCategory::Collation, chosen->name);
}

LanguageManager::~LanguageManager() = default;

const LanguageEntry* LanguageManager::FindLanguage(const std::string& code) const
{
    const std::string lowered = VantorEngine::ToLowerCopy(code);
    for (const LanguageEntry& entry : languages) {
        if (VantorEngine::ToLowerCopy(entry.code) == lowered)
            return &entry;
    }
    return nullptr;
}

std::string LanguageManager::LocaleLanguageCode() const
{
    const std::string name = platform::UserLocaleLanguage();
    for (const LanguageEntry& entry : languages) {
        if (!name.empty() && entry.name == name)
            return entry.code;
    }
    return "";
}

bool LanguageManager::IsInstalled(const std::string& code) const
{
    return fileManager->Exists("data\\fonts_" + code + ".ini") && fileManager->Exists("data\\texts_" + code + ".ini");
}

} // namespace GameTools
