#include "engine/audio/SoundFileReaderOGG.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "platform/folders/HostPath.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>

namespace VantorEngine {

namespace {

// The decoder's file access, over the reader's FileBinary.
size_t ReadFile(void* destination, size_t size, size_t count, void* source)
{
    FileBinary* file = static_cast<FileBinary*>(source);
    const uint64_t wanted = uint64_t(size) * count;
    int32_t got = 0;
    file->Read(int32_t(wanted > uint64_t(INT32_MAX) ? INT32_MAX : wanted), destination, &got);
    return size_t(got);
}

int SeekFile(void* source, ogg_int64_t offset, int origin)
{
    FileBinary* file = static_cast<FileBinary*>(source);
    // Only the low 32 bits of the offset count.
    const int32_t low = int32_t(uint32_t(uint64_t(offset)));
    switch (origin) {
    case SEEK_SET:
        file->Seek(low, 0);
        return 0;
    case SEEK_CUR:
        file->Seek(low, 2);
        return 0;
    case SEEK_END:
        // The file's own end-relative seek counts back from the end.
        file->Seek(low == INT32_MIN ? INT32_MAX : -low, 1);
        return 0;
    default:
        return -1;
    }
}

// The reader deletes the file itself.
int CloseFile(void*)
{
    return 0;
}

long TellFile(void* source)
{
    return static_cast<FileBinary*>(source)->position;
}

} // namespace

SoundFileReaderOGG::SoundFileReaderOGG(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                       const std::string& name, FileBinary* file)
    : SoundFileReader(log, memoryManager, fileManager, name, file)
{
    Open();
}

SoundFileReaderOGG::~SoundFileReaderOGG()
{
    ReleaseState();
}

void SoundFileReaderOGG::Open()
{
    try {
        state = new OggVorbis_File();
        const ov_callbacks callbacks = {ReadFile, SeekFile, CloseFile, TellFile};
        if (ov_open_callbacks(file, state, nullptr, 0, callbacks) < 0)
            Fail("incorrect format");
        const vorbis_info* info = ov_info(state, -1);
        if (!info || info->channels <= 0)
            Fail("incorrect format");
        channels = uint32_t(info->channels);
        sampleRate = uint32_t(info->rate);
        bitsPerSample = 16;
        // A chained file whose links change the channel count cannot go on
        // in one format: it is read up to the first such link, which is its end.
        const long links = ov_streams(state);
        ogg_int64_t samples = 0;
        playableLinks = 0;
        for (long link = 0; link < links; ++link) {
            const vorbis_info* linkInfo = ov_info(state, int(link));
            if (!linkInfo || linkInfo->channels != info->channels) {
                log->Warning("\"" + platform::ToShownPath(name) + "\" sound file - link " + std::to_string(link + 1) +
                             " of " + std::to_string(links) + " changes the channel count from " +
                             std::to_string(info->channels) + " to " +
                             std::to_string(linkInfo ? linkInfo->channels : 0) + ", the sound ends there");
                break;
            }
            const ogg_int64_t linkSamples = ov_pcm_total(state, int(link));
            if (linkSamples < 0)
                Fail("incorrect format");
            samples += linkSamples;
            ++playableLinks;
        }
        dataSize = uint32_t(uint64_t(samples) * channels * 2);
    } catch (const FileError&) {
        // The base's destructor releases the file after this.
        ReleaseState();
        throw;
    }
}

void SoundFileReaderOGG::ReleaseState()
{
    if (state) {
        ov_clear(state);
        delete state;
        state = nullptr;
    }
}

void SoundFileReaderOGG::Rewind()
{
    ov_pcm_seek(state, 0);
}

void SoundFileReaderOGG::Read(void* destination, uint32_t count, uint32_t& got, bool& end)
{
    char* out = static_cast<char*>(destination);
    got = 0;
    end = true;
    int errors = 0;
    // The decoder delivers whole sample frames only; a space smaller than
    // one frame is left unfilled rather than asked for (it would answer an error).
    const uint32_t frameBytes = channels * 2;
    while (count - got >= frameBytes) {
        const uint32_t wanted = count - got;
        int section = 0;
        const long result =
            ov_read(state, out + got, int(wanted > uint32_t(INT32_MAX) ? INT32_MAX : wanted), 0, 2, 1, &section);
        if (result == 0) {
            end = true;
            return;
        }
        // The first link of another channel count is the end of the sound.
        if (result > 0 && section >= playableLinks) {
            end = true;
            return;
        }
        end = false;
        if (result < 0) {
            // A gap or a damaged page: decoding goes on, but a decoder that
            // only answers errors ends the pass.
            if (++errors >= MaxSuccessiveErrors) {
                end = true;
                return;
            }
            continue;
        }
        errors = 0;
        got += uint32_t(result);
    }
}

} // namespace VantorEngine
