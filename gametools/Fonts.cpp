/*
 * Reads a language's font table and makes fonts from it, all at once or each on first request. The
 * table is read first, then a slot is set aside for each description, and both are indexed by the
 * same font number. Asking for a font passes through the creating method, which checks the number
 * and does nothing when the slot is already filled.
 */
#include "gametools/Fonts.h"

#include "engine/Engine.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/gui/GUIFont.h"
#include "gametools/GUIHelper.h"
#include "platform/folders/HostPath.h"

#include <memory>

namespace GameTools {

Fonts::Fonts(VantorEngine::Engine* engine, GUIHelper* factory, const std::string& languageCode, bool createOnDemand)
    : engine(engine), fileManager(engine->fileManager), factory(factory), path("data\\fonts_" + languageCode + ".ini")
{
    ReadTable(engine->log, fileManager, path, defaultFont, descriptions);
    // A null slot means the font is not made yet. The slots have to exist before the loop below,
    // because CreateFont checks its number against their count.
    fonts.assign(descriptions.size(), nullptr);
    if (!createOnDemand) {
        for (size_t i = 0; i < descriptions.size(); ++i)
            CreateFont(int32_t(i));
    }
}

void Fonts::ReadTable(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                      int32_t& defaultFont, std::vector<FontDescription>& descriptions)
{
    try {
        std::unique_ptr<VantorEngine::FileTextual> file(fileManager->OpenTextual(path, false));
        const int32_t count = file->ReadInt();
        // The count is checked before anything is sized by it: the windows
        // index the table without looking.
        if (count < RequiredFontCount || count > MaxFontCount)
            log->Fatal("The fonts file \"" + platform::ToShownPath(path) + "\" gives " + std::to_string(count) +
                       " fonts; the game needs " + std::to_string(RequiredFontCount) + " to " +
                       std::to_string(MaxFontCount));
        // The order of the reads is the file's format: the count, the default font, then for each
        // font three tokens, three floats and an integer.
        defaultFont = file->ReadInt();
        descriptions.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            FontDescription& description = descriptions[size_t(i)];
            // The index i equals the number of entries read completely: when a token is missing in
            // the fourth entry, i is 3 and the message says the file ends after 3 fonts.
            if (!file->ReadToken(description.fontFile) || !file->ReadToken(description.picture) ||
                !file->ReadToken(description.opacityPicture))
                log->Fatal("The fonts file \"" + platform::ToShownPath(path) + "\" ends after " + std::to_string(i) +
                           " of its " + std::to_string(count) + " fonts");
            description.height = file->ReadFloat();
            description.defaultAdvance = file->ReadFloat();
            description.spacing = file->ReadFloat();
            description.lowerCaseAliases = file->ReadInt() != 0;
        }
    } catch (const VantorEngine::FileError& error) {
        // Missing only when no language is installed: named where it
        // belongs. Either way the system's reason, when it gave one, is kept.
        if (!fileManager->Exists(path))
            log->Fatal("Failed to open \"" + fileManager->MissingShownPath(path) + "\" file" +
                       (error.reason.empty() ? "" : ": " + error.reason));
        // Reached when the file exists but opening or reading it failed.
        log->Fatal(error.Explained());
    }
}

Fonts::~Fonts()
{
    // With creation on demand some slots may still be null here; they are passed on like the
    // others.
    for (VantorEngine::GUIFont* font : fonts)
        factory->DestroyFont(font);
    fonts.clear();
    descriptions.clear();
}

void Fonts::CreateFont(int32_t number)
{
    // The sign is tested before the cast, since a negative number would turn into a huge size_t.
    if (number < 0 || size_t(number) >= fonts.size())
        engine->log->Fatal("Font " + std::to_string(number) + " was asked for, but \"" + platform::ToShownPath(path) +
                           "\" describes " + std::to_string(fonts.size()) + " fonts");
    // Makes repeated calls cheap, so GetFont and the windows can ask for a font each time they
    // draw.
    if (fonts[size_t(number)])
        return;
    const FontDescription& description = descriptions[size_t(number)];
    VantorEngine::GUIFont* font =
        factory->CreateFont(description.fontFile, description.picture, description.opacityPicture);
    // Set after loading: the font has the file's metrics also when its glyph
    // file could not be read.
    font->height = description.height;
    font->defaultAdvance = description.defaultAdvance;
    font->spacing = description.spacing;
    if (description.lowerCaseAliases)
        font->AddLowerCaseAliases();
    // Stored last, so a filled slot always holds a font with its metrics and aliases set.
    fonts[size_t(number)] = font;
}

VantorEngine::GUIFont* Fonts::GetFont(int32_t number)
{
    // Fills the slot if needed and reports a number outside the table, so the index below needs no
    // check of its own.
    CreateFont(number);
    return fonts[size_t(number)];
}

} // namespace GameTools
