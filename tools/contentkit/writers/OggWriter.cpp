/*
 * Turns interleaved 16-bit samples into Ogg Vorbis bytes held in memory. Samples go to the encoder
 * in blocks, its output becomes packets, packets are gathered into pages, and each page is
 * appended to the result. An empty write after the last samples tells the encoder to finish.
 */
#include "tools/contentkit/writers/OggWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace ContentKit {

namespace {

constexpr size_t FramesPerBlock = 1024;

// The page points into memory owned by the Ogg stream, which later stream calls may reuse, so the
// bytes are copied at once.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

} // namespace

std::string OggWriter::Build(const std::vector<int16_t>& samples) const
{
    // This test must precede the modulo below, which would divide by zero for 0 channels.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("Ogg Vorbis channels must be 1 or 2");
    if (samples.size() % channels != 0)
        throw std::invalid_argument("Ogg Vorbis samples are not whole frames");

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, long(sampleRate), quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Ogg Vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);

    std::string out;
    ogg_page page;
    ogg_packet packet;
    {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The headers end on a page of their own, so audio starts on a fresh page.
        while (ogg_stream_flush(&stream, &page) != 0)
            AppendPage(out, page);
    }

    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool ended = false;
    // 2500 frames go in as 1024, 1024 and 452, then a count of 0 signals the end; empty input goes
    // straight to that signal.
    while (!ended) {
        const size_t count = std::min(FramesPerBlock, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            // Splits the interleaved samples into one float array per channel, scaled so that
            // -32768 becomes -1.0. In stereo with done 1024, i 2 and c 1, the source index is 1026
            // * 2 + 1 = 2053.
            for (size_t i = 0; i < count; ++i)
                for (size_t c = 0; c < channels; ++c)
                    buffer[c][i] = float(samples[(done + i) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // Ends the loop after the closing write even if no end page came out; the flush below then
        // collects what is left.
        if (count == 0)
            ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // The block is cleared before the state it was made from, and info last because the encoder
    // state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool OggWriter::Save(const std::string& hostPath, const std::vector<int16_t>& samples) const
{
    return WriteFileAtomically(hostPath, Build(samples));
}

} // namespace ContentKit
