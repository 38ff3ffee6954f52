#pragma once
// What the audio tests share: a log and memory manager, sound files made in
// memory or on disk by the content kit's writers, and the log's error lines.
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tools/contentkit/writers/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace AudioTests {

class AudioTestBase : public ::testing::Test {
protected:
    // A file of the given bytes, as a pack entry would give it.
    VantorEngine::FileBinary* InMemory(const std::string& bytes, const std::string& name = "test.wav")
    {
        return new VantorEngine::FileBinary(bytes.data(), &log, &memory, "data\\sounds\\" + name, false, false, true,
                                            int32_t(bytes.size()));
    }

    // The texts of the log's error lines so far.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                errors.push_back(message.text);
        return errors;
    }

    // Every line of the log so far, in order.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
            lines.push_back(message.text);
        return lines;
    }

    VantorEngine::Log log{"", "audio", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

// A WAV file of 16-bit mono samples.
inline std::string Wav16(const std::vector<int16_t>& samples, uint32_t rate = 22050, uint16_t channels = 1)
{
    ContentKit::WavWriter writer;
    writer.channels = channels;
    writer.sampleRate = rate;
    return writer.Build(ContentKit::Pcm16(samples));
}

} // namespace AudioTests
