/*
 * Builds a RIFF file from the inside out: the format fields and then the body go into buffers of
 * their own, so each size is known before it has to be written. WavWriter::Build checks the
 * settings and strings the chunks together through WriteChunk. Pcm16 and Pcm8 prepare sample bytes
 * for it at the matching bit depth.
 */
#include "tools/contentkit/writers/WavWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <stdexcept>

namespace ContentKit {

namespace {

void WriteChunk(ByteWriter& out, const std::string& id, const std::string& bytes)
{
    if (id.size() != 4)
        throw std::invalid_argument("WAV chunk id must have four characters");
    out.Bytes(id);
    // The stored size leaves out the pad byte: three bytes of content record 3 but take 12 in the
    // file, header included.
    out.U32(static_cast<uint32_t>(bytes.size()));
    out.Bytes(bytes);
    if (bytes.size() % 2 == 1)
        out.U8(0);
}

} // namespace

std::string WavWriter::Build(const std::string& pcm) const
{
    if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16))
        throw std::invalid_argument("WAV format not readable by the engine");
    // A frame holds one sample for each channel. For 16-bit stereo that is 4 bytes, so 6 bytes of
    // data are refused, while empty data passes.
    const uint32_t blockAlign = uint32_t(channels) * bitsPerSample / 8;
    if (pcm.size() % blockAlign != 0)
        throw std::invalid_argument("WAV data is not whole sample frames");

    ByteWriter format;
    // Format tag 1 means plain PCM.
    format.U16(1);
    format.U16(channels);
    format.U32(sampleRate);
    // Bytes per second: the default 22050 Hz, 16-bit mono gives 44100.
    format.U32(sampleRate * blockAlign);
    format.U16(static_cast<uint16_t>(blockAlign));
    format.U16(bitsPerSample);

    ByteWriter body;
    body.Bytes("WAVE");
    for (const Chunk& chunk : chunksBeforeFormat)
        WriteChunk(body, chunk.id, chunk.bytes);
    WriteChunk(body, "fmt ", format.Data());
    for (const Chunk& chunk : chunksBeforeData)
        WriteChunk(body, chunk.id, chunk.bytes);
    WriteChunk(body, "data", pcm);

    ByteWriter file;
    file.Bytes("RIFF");
    // This size covers "WAVE" and all chunks with their padding, but not the eight bytes of "RIFF"
    // and the size itself.
    file.U32(static_cast<uint32_t>(body.Size()));
    file.Bytes(body.Data());
    return file.Take();
}

bool WavWriter::Save(const std::string& hostPath, const std::string& pcm) const
{
    return WriteFileAtomically(hostPath, Build(pcm));
}

std::string Pcm16(const std::vector<int16_t>& samples)
{
    ByteWriter out;
    for (int16_t sample : samples)
        out.U16(static_cast<uint16_t>(sample));
    return out.Take();
}

std::string Pcm8(const std::vector<int16_t>& samples)
{
    std::string out;
    out.reserve(samples.size());
    // The low byte is dropped, not rounded, and flipping the top bit moves silence from 0 to 0x80.
    // So -32768 becomes 0 and 32767 becomes 255.
    for (int16_t sample : samples)
        out.push_back(static_cast<char>(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) ^ 0x80)));
    return out;
}

} // namespace ContentKit
