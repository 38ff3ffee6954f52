/*
 * Holds what the format readers share: the path below the sounds folder, the open file and its
 * release, and one wording for load errors. A format reader builds on this constructor and calls
 * Fail when it cannot use the data.
 */
#include "engine/audio/SoundFileReader.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "platform/folders/HostPath.h"

namespace VantorEngine {

const char* const SoundFileReader::SoundsFolder = "data\\sounds\\";

SoundFileReader::SoundFileReader(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                 const std::string& name, FileBinary* file)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), name(name), path(SoundsFolder + name),
      file(file)
{
    // The parameter hides the member of the same name, so this-> is needed for the opened file to
    // reach the member that ReleaseFile deletes.
    if (!this->file)
        this->file = fileManager->OpenBinary(path, false, false);
}

SoundFileReader::SoundFileReader(Log* log, MemoryManager* memoryManager, FileManager* fileManager)
    : log(log), memoryManager(memoryManager), fileManager(fileManager)
{}

SoundFileReader::~SoundFileReader()
{
    ReleaseFile();
}

void SoundFileReader::ReleaseFile()
{
    delete file;
    file = nullptr;
}

void SoundFileReader::Fail(const char* reason) const
{
    throw FileError("Failed to load \"" + platform::ToShownPath(path) + "\" sound file - " + reason);
}

} // namespace VantorEngine
