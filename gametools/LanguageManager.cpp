#include "gametools/LanguageManager.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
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
    // The language asked for, else English, is the one the user expects: a
    // choice that falls elsewhere because its files are missing is said.
    const std::string wanted = code.empty() ? std::string("en") : code;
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
    SayFallback(wanted);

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
    return MissingFile(code).empty();
}

std::string LanguageManager::MissingFile(const std::string& code) const
{
    for (const std::string& path : {"data\\fonts_" + code + ".ini", "data\\texts_" + code + ".ini"})
        if (!fileManager->Exists(path))
            return path;
    return "";
}

void LanguageManager::SayFallback(const std::string& wanted) const
{
    const std::string missing = MissingFile(wanted);
    if (missing.empty())
        return;
    const std::string said = "Language \"" + wanted + "\" is not installed (\"" +
                             fileManager->MissingShownPath(missing) + "\" is missing): ";
    if (IsInstalled(chosen->code))
        fileManager->log->Error(said + chosen->name + " (\"" + chosen->code + "\") is used instead");
    else
        fileManager->log->Error(said + "no language is installed");
}

} // namespace GameTools
