/*
 * Loads the menus' level map and gives every element a kind, a stage and an index within that
 * stage. The work runs in two passes: the first copies names and matrices out of the file and
 * closes it, the second derives the rest from the names and their order. A failure in either pass
 * empties the list before the error goes on to the caller.
 */
#include "game/playfield/LevelMapFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

namespace Corvalid {

using VantorEngine::FileError;

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

MapElementKind LevelMapFile::KindOf(const std::string& name)
{
    // The order of the tests settles names that hold several words: "checkpoint_path" fails this
    // test and ends as a path, while "start_path" is a start. Case matters.
    if (Contains(name, "checkpoint") && !Contains(name, "path"))
        return MapElementCheckpoint;
    if (Contains(name, "start"))
        return MapElementStart;
    if (Contains(name, "finish"))
        return MapElementFinish;
    if (Contains(name, "path"))
        return MapElementPath;
    return MapElementUnknown;
}

void LevelMapFile::Read(GameTools::CheckedFile& file, const std::string& path, uint32_t mostElements)
{
    elements.clear();
    stageCount = 0;
    try {
        file.Open(0, path);
        VantorEngine::FileBinary& binary = *file.File();
        uint32_t count = 0;
        binary.Read(count);
        // Never trust a count beyond the file: it would reserve gigabytes.
        const int32_t left = binary.size - binary.position;
        // The product needs 64 bits: a count of 0x80000000 times 66 would wrap to 0 in 32 bits and
        // pass. With 660 bytes left, 10 elements pass and 11 are refused.
        if (left < 0 || uint64_t(count) * SmallestRecord > uint64_t(left))
            throw FileError("Damaged \"" + platform::ToShownPath(binary.path) + "\" file: " + std::to_string(count) +
                            " map elements");
        elements.resize(count);
        for (Element& element : elements) {
            binary.ReadString(element.name);
            binary.Read(element.matrix.m);
        }
        file.Close();
    } catch (...) {
        file.Close();
        elements.clear();
        throw;
    }
    if (elements.size() > mostElements) {
        const size_t count = elements.size();
        elements.clear();
        throw FileError("\"" + platform::ToShownPath(path) + "\" holds " + std::to_string(count) +
                        " elements, the thumbnails picture at most " + std::to_string(mostElements));
    }
    // Each checkpoint and the finish open a stage; the elements of a stage
    // are its levels in order.
    uint32_t stage = 0, index = 0;
    for (Element& element : elements) {
        element.kind = KindOf(element.name);
        if (element.kind == MapElementUnknown) {
            // The name is copied first, because clearing the list destroys the element it belongs
            // to.
            const std::string name = element.name;
            elements.clear();
            throw FileError("unknown \"" + name + "\" map element");
        }
        // Start, path, checkpoint, path, finish become stage and index 0/0, 0/1, 1/0, 1/1 and 2/0,
        // with a stageCount of 2.
        if (element.kind == MapElementCheckpoint || element.kind == MapElementFinish) {
            ++stage;
            index = 0;
        }
        element.stage = stage;
        element.index = index++;
    }
    stageCount = stage;
}

} // namespace Corvalid
