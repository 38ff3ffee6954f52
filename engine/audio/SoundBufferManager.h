#pragma once
// The table of every sound buffer. Sounds of the same short file share one
// copy of the decoded data; streams are read anew for every sound.
#include "engine/core/SlotTable.h"

#include <string>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;
class SoundBuffer;
class SoundSystem;

class SoundBufferManager {
public:
    SoundBufferManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, SoundSystem* soundSystem);
    ~SoundBufferManager();
    SoundBufferManager(const SoundBufferManager&) = delete;
    SoundBufferManager& operator=(const SoundBufferManager&) = delete;

    // A new buffer for the file: a duplicate of a whole buffer of the same
    // name when there is one, else read (or opened for streaming) from the file.
    SoundBuffer* GetBuffer(const std::string& name);
    // Deletes a buffer of the table; null does nothing.
    void ReleaseBuffer(SoundBuffer* buffer);
    // Refills the streams, in creation order.
    void Update();

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    SoundSystem* soundSystem;
    SlotTable<SoundBuffer> buffers;
};

} // namespace VantorEngine
