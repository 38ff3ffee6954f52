/*
 * Feeds libjpeg blocks of up to 4096 bytes from an engine file. Attach runs once the decompressor
 * exists and before its header is read; afterwards libjpeg calls the other functions through
 * info->src. Each cast from that pointer back to the whole source relies on manager being the
 * first member.
 */
#include "engine/render/JpegFileSource.h"

#include "engine/core/FileBinary.h"

#include <jerror.h>
#include <new>

namespace VantorEngine {

void JpegFileSource::Attach(j_decompress_ptr info, FileBinary* file)
{
    void* memory =
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegFileSource));
    auto* source = new (memory) JpegFileSource;
    source->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, BufferSize));
    source->file = file;
    source->atStart = true;
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    info->src = &source->manager;
}

void JpegFileSource::InitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegFileSource*>(info->src)->atStart = true;
}

boolean JpegFileSource::FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegFileSource*>(info->src);
    int32_t got = 0;
    source->file->Read(static_cast<int32_t>(BufferSize), source->buffer, &got);
    if (got <= 0) {
        // The marker ends the picture; the error manager takes the end as
        // damage once the decoder needs more than the file held.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = static_cast<size_t>(got);
    source->atStart = false;
    return TRUE;
}

void JpegFileSource::SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* manager = info->src;
    // A skip may span several blocks: with 100 bytes buffered and 5000 to skip, 4900 remain after
    // the first refill and 804 after the second, and the pointer then moves on by 804. Past the
    // end a refill yields two bytes, and JpegErrorManager jumps out at the second such warning.
    while (count > static_cast<long>(manager->bytes_in_buffer)) {
        count -= static_cast<long>(manager->bytes_in_buffer);
        FillInputBuffer(info);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegFileSource::TermSource(j_decompress_ptr) {}

} // namespace VantorEngine
