/*
 * Keeps the playback settings of one sound and ties its lifetime to one buffer of the table: both
 * constructors take a buffer and the destructor gives it back.
 */
#include "engine/audio/Sound.h"

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundBufferManager.h"

namespace VantorEngine {

Sound::Sound(Log* log, MemoryManager* memoryManager, SoundBufferManager* bufferTable, const std::string& name)
    : log(log), memoryManager(memoryManager), bufferTable(bufferTable), name(name), buffer(bufferTable->GetBuffer(name))
{}

// GetBuffer reads the members bufferTable and name here, so both must stay declared before buffer.
Sound::Sound(const Sound& other)
    : log(other.log), memoryManager(other.memoryManager), bufferTable(other.bufferTable), name(other.name),
      buffer(bufferTable->GetBuffer(name)), looping(other.looping), volume(other.volume), position(other.position)
{}

Sound::~Sound()
{
    bufferTable->ReleaseBuffer(buffer);
}

void Sound::Update() {}

void Sound::SetLooping(bool flag)
{
    looping = flag;
    if (buffer->streamed)
        buffer->loop = flag;
}

void Sound::SetVolume(float v)
{
    volume = v;
}

void Sound::SetPosition(const Vector3& p)
{
    position = p;
}

} // namespace VantorEngine
