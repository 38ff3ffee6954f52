/*
 * Reads a level map in file order and refuses it at the first value that breaks a rule. Counts are
 * compared with the bytes left before memory is taken for them, and indices are checked before
 * they are used. The links between blocks are then searched for a cycle by FindStackingCycle.
 * BonusType and Channel decode an instance's flags for the code that uses the map.
 */
#include "game/playfield/LevelMap.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/StringUtils.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

#include <cmath>

namespace Corvalid {

using VantorEngine::FileBinary;
using VantorEngine::FileError;

namespace {

uint64_t BytesLeft(const FileBinary& file)
{
    return static_cast<uint64_t>(file.size - file.position);
}

} // namespace

int32_t LevelMap::BonusType(int32_t flags)
{
    // The lowest set bit wins: with the bits for 3 and 7 both set the result is 3.
    for (int32_t type = 0; type < 10; ++type)
        if (flags & (MapBonusFirst << type))
            return type;
    // Stands for no bonus bit, outside the range 0 to 9 of the real types.
    return 19;
}

int32_t LevelMap::Channel(int32_t flags)
{
    for (int32_t channel = 0; channel < 4; ++channel)
        if (flags & (MapChannelFirst << channel))
            return channel;
    // No channel bit gives the same answer as the first channel's bit.
    return 0;
}

int32_t LevelMap::FindStackingCycle(const std::vector<MapInstance>& instances)
{
    // Carried blocks and carriers of each block, from both kinds of list.
    const size_t count = instances.size();
    std::vector<std::vector<uint16_t>> carried(count), carriers(count);
    // Link indices must already be below count, as nothing is tested here. A pair named in both
    // blocks' lists is linked twice, which does no harm because it is also counted down twice.
    const auto link = [&](size_t carrier, size_t top) {
        carried[carrier].push_back(static_cast<uint16_t>(top));
        carriers[top].push_back(static_cast<uint16_t>(carrier));
    };
    for (size_t i = 0; i < count; ++i) {
        for (uint16_t support : instances[i].below)
            link(support, i);
        for (uint16_t top : instances[i].above)
            link(i, top);
    }
    // Blocks that nothing left carries are peeled off one after another;
    // what cannot be peeled lies on a cycle or above one.
    std::vector<size_t> waiting(count);
    std::vector<uint16_t> free;
    for (size_t i = 0; i < count; ++i) {
        waiting[i] = carriers[i].size();
        if (waiting[i] == 0)
            free.push_back(static_cast<uint16_t>(i));
    }
    std::vector<bool> peeled(count, false);
    size_t peeledCount = 0;
    while (!free.empty()) {
        const uint16_t block = free.back();
        free.pop_back();
        peeled[block] = true;
        ++peeledCount;
        // If 0 carries 1 while 1 and 2 carry each other, peeling 0 lowers waiting[1] from 2 to 1,
        // and neither 1 nor 2 ever becomes free.
        for (uint16_t top : carried[block])
            if (--waiting[top] == 0)
                free.push_back(top);
    }
    // An empty map also ends here. A block linked to itself is never peeled and so counts as a
    // cycle.
    if (peeledCount == count)
        return -1;
    // Down through carriers that were not peeled: after as many steps as
    // there are blocks the walk goes round the cycle itself.
    size_t block = 0;
    // At least one block is left unpeeled, so the search ends. Such a block still waits for an
    // unpeeled carrier, so the walk below can take a step each time.
    while (peeled[block])
        ++block;
    for (size_t step = 0; step < count; ++step)
        for (uint16_t carrier : carriers[block])
            if (!peeled[carrier]) {
                // In the example of 0, 1 and 2, the walk starts at 1 and after three steps stands
                // on 2, which is on the cycle.
                block = carrier;
                break;
            }
    return static_cast<int32_t>(block);
}

void LevelMap::Read(VantorEngine::FileManager* fileManager, const std::string& path)
{
    GameTools::CheckedFile checked(fileManager, "CVMAP", Version);
    // Throws inside the try block, so the handler at the end closes the file.
    const auto fail = [&path](const std::string& what) {
        throw FileError("Incorrect \"" + platform::ToShownPath(path) + "\" file: " + what);
    };
    try {
        checked.Open(0, path);
        FileBinary& file = *checked.File();
        file.Read(frames);
        // One frame would make the path loop spin forever, none leaves no path.
        if (frames < 2)
            fail("frames count " + std::to_string(frames) + ", at least 2 are needed");
        file.Read(keyframesPerSecond);
        // A path speed that is not a number leaves every block nowhere.
        if (!std::isfinite(keyframesPerSecond))
            fail("the path speed is not a finite number");
        uint32_t stringCount = 0;
        file.Read(stringCount);
        // Each string takes at least its length byte.
        if (stringCount > BytesLeft(file))
            fail("strings count " + std::to_string(stringCount) + " exceeds the file");
        strings.assign(stringCount, std::string());
        for (std::string& text : strings)
            file.ReadString(text);
        // The instance count stands before the two table offsets, which LevelFiles later passes to
        // LevelAnimations.
        uint32_t count = 0;
        file.Read(count);
        file.Read(posBase);
        file.Read(rotBase);
        if (count > MaxBlocks)
            fail("blocks count " + std::to_string(count) + " exceeds " + std::to_string(MaxBlocks));
        // An instance takes at least 25 bytes and its links record 4.
        if (uint64_t(count) * 29 > BytesLeft(file))
            fail("blocks count " + std::to_string(count) + " exceeds the file");
        // The 25 bytes are a length byte, three numbers of 4 bytes and 12 bytes of position; the
        // other 4 are the two link counts. So 100 blocks need at least 2900 bytes.
        instances.assign(count, MapInstance());
        for (MapInstance& instance : instances) {
            file.ReadString(instance.typeName);
            // Done before LevelFiles looks the name up in the database.
            VantorEngine::ToLower(instance.typeName);
            file.Read(instance.flags);
            file.Read(instance.textureIndex);
            file.Read(instance.opacityIndex);
            // With an empty string table any instance fails here.
            for (int32_t index : {instance.textureIndex, instance.opacityIndex})
                if (index < 0 || uint32_t(index) >= stringCount)
                    fail("string index " + std::to_string(index) + " outside the string table");
            float xyz[3];
            file.Read(12, xyz);
            instance.position = VantorEngine::Vector3(xyz[0], xyz[1], xyz[2]);
            for (float value : xyz)
                if (!std::isfinite(value))
                    fail("block \"" + instance.typeName + "\" stands at a position that is not a finite number");
        }
        // The links follow after all the instance records, so they need a second pass.
        for (MapInstance& instance : instances) {
            for (std::vector<uint16_t>* list : {&instance.below, &instance.above}) {
                uint16_t links = 0;
                file.Read(links);
                if (links > count || 2 * uint64_t(links) > BytesLeft(file))
                    fail("links count " + std::to_string(links) + " exceeds the blocks");
                list->assign(links, 0);
                if (links)
                    file.Read(2 * links, list->data());
                // FindStackingCycle uses these numbers as subscripts, so they are checked before
                // it is called.
                for (uint16_t index : *list)
                    if (index >= count)
                        fail("block index " + std::to_string(index) + " outside the blocks");
            }
        }
        const int32_t cycle = FindStackingCycle(instances);
        // Zero is a valid block number, so only -1 means that no cycle was found.
        if (cycle >= 0)
            fail("block " + std::to_string(cycle) + " rests on a stack that rests on it");
        checked.Close();
    } catch (...) {
        checked.Close();
        throw;
    }
}

} // namespace Corvalid
