#pragma once
// The source manager through which libjpeg reads compressed data straight
// from an engine file (a loose file or a pack entry held in memory).
#include <cstdio>
#include <jpeglib.h>

namespace VantorEngine {

class FileBinary;

class JpegFileSource {
public:
    static constexpr size_t BufferSize = 4096;

    // Gives the decompressor a source over the file. The record and its
    // buffer come from libjpeg's permanent pool and go with the decompressor.
    // Past the end of the file the source warns of the premature end and
    // supplies an end-of-image marker; the engine's error manager makes the
    // end a failure when the decoder needs data past it.
    static void Attach(j_decompress_ptr info, FileBinary* file);

private:
    jpeg_source_mgr manager;
    FileBinary* file;
    JOCTET* buffer;
    bool atStart;

    static void InitSource(j_decompress_ptr info);
    static boolean FillInputBuffer(j_decompress_ptr info);
    static void SkipInputData(j_decompress_ptr info, long count);
    static void TermSource(j_decompress_ptr info);
};

} // namespace VantorEngine
