/*
 * Builds the complete data of a level, with Load as the guard around Read. Read needs the shared
 * tables and the database before it can go through the map's instances. For each instance it
 * appends one entry and one keyframe list, so entries, keyframes and map.instances share the same
 * index, while descriptions are shared by name.
 */
#include "game/playfield/LevelFiles.h"

#include "engine/core/Error.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "game/playfield/DataName.h"
#include "game/playfield/LevelAnimations.h"
#include "platform/folders/HostPath.h"

namespace Corvalid {

using VantorEngine::Error;
using VantorEngine::FileError;

LevelFiles::LevelFiles(VantorEngine::Log* log, VantorEngine::FileManager* fileManager)
    : log(log), fileManager(fileManager)
{}

void LevelFiles::Clear()
{
    // Read appends to its lists, so a second level would be added to the first if they were not
    // emptied.
    floats = LevelFloats();
    map = LevelMap();
    database.entries.clear();
    entries.clear();
    keyframes.clear();
    descriptions.clear();
}

void LevelFiles::Load(const std::string& mapPath, bool fragmentsSwitch)
{
    try {
        Read(mapPath, fragmentsSwitch);
    } catch (const FileError& error) {
        // A file error is logged here, and the half-read level is dropped before the empty Error
        // goes on to the caller.
        log->Error(error.message);
        Clear();
        throw Error("");
    }
}

void LevelFiles::Read(const std::string& mapPath, bool fragmentsSwitch)
{
    Clear();
    floats.Load(fileManager, FloatsPath);
    // A local object, so its file is closed on any exception from the steps below.
    LevelAnimations animations(fileManager);
    animations.Open(AnimationsPath);
    database.Load(fileManager);
    map.Read(fileManager, mapPath);
    for (const std::string& text : map.strings)
        DataName::Check(text, mapPath);

    // Channel returns 0 to 3, which fits the four places. A teleport without a channel bit counts
    // as channel 0.
    bool outlets[4] = {};
    // Inlets are collected and judged after the loop, because the outlet may come later in the map
    // than its inlet.
    std::vector<int32_t> inletChannels;
    for (uint32_t i = 0; i < map.instances.size(); ++i) {
        const MapInstance& instance = map.instances[i];
        const BlockDatabaseEntry* entry = database.Find(instance.typeName);
        if (!entry)
            throw FileError("Can't find block \"" + instance.typeName + "\" in database");
        entries.push_back(*entry);
        auto found = descriptions.find(entry->name);
        // Loaded the first time a name turns up; a hundred bricks of one type read their
        // description once.
        if (found == descriptions.end()) {
            BlockDescription description;
            description.Load(fileManager, entry->name, entry->kind, fragmentsSwitch);
            found = descriptions.emplace(entry->name, std::move(description)).first;
        }
        const BlockDescription& description = found->second;
        // BonusType gives 19 when no bonus bit is set, which a brick that requires a bonus may not
        // have.
        if (entry->kind == KindBrick && description.bonusRequired && LevelMap::BonusType(instance.flags) == 19) {
            log->Error("Game Geometry: Not specify bonus type for \"" + entry->name + "\" brick");
            Clear();
            // Throws Error and not FileError, so it has to log and clear by itself; the handler in
            // Load does not take it.
            throw Error("");
        }
        if (entry->kind == KindTeleport) {
            const int32_t channel = LevelMap::Channel(instance.flags);
            if (description.value == 0)
                inletChannels.push_back(channel);
            else
                outlets[channel] = true;
        }
        keyframes.push_back(animations.ReadKeyframes(map.posBase, map.rotBase, map.frames, i, floats));
    }
    // A ball that enters an inlet must come out somewhere.
    for (int32_t channel : inletChannels)
        if (!outlets[channel])
            throw FileError("Incorrect \"" + platform::ToShownPath(mapPath) + "\" file: teleport channel " +
                            std::to_string(channel) + " has no outlet");
    animations.Close();
}

} // namespace Corvalid
