/*
 * Reads one level's walls and bounds through a temporary FieldFile, after DataName has checked the
 * name, and takes them over only once the whole read has succeeded.
 */
#include "game/playfield/GameField.h"

#include "game/playfield/DataName.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"

namespace Corvalid {

using namespace VantorEngine;

GameField::GameField(Engine* engine, const std::string& fieldFile)
{
    try {
        const std::string path = FilePath(fieldFile);
        DataName::Check(fieldFile, path);
        FieldFile file;
        file.Read(engine->fileManager, path);
        walls = std::move(file.walls);
        bounds = file.bounds;
    } catch (const FileError& error) {
        engine->log->Error(error.message);
        walls.clear();
        // The reason is already in the log, so the error passed on carries no text.
        throw Error("");
    }
}

GameField::~GameField() = default;

std::string GameField::FilePath(const std::string& fieldFile)
{
    return "data\\fields\\" + fieldFile;
}

} // namespace Corvalid
