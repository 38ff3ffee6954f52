#pragma once
// Log, memory manager and file manager over a temporary installation folder,
// for the tests of images, textures and shaders.
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace RenderTestSupport {

class ImageFixture : public ::testing::Test {
protected:
    // Writes bytes below the installation folder; name uses backslashes.
    void Install(const std::string& name, const std::string& bytes)
    {
        std::string host = name;
        for (char& c : host)
            if (c == '\\')
                c = '/';
        temp.Write("install/" + host, bytes);
    }
    std::string Installed(const std::string& hostName) const { return temp.Read("install/" + hostName); }

    // The lines of one kind logged so far, as written.
    std::vector<std::string> Messages(VantorEngine::LogMessageType type) const
    {
        std::vector<std::string> texts;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == type)
                texts.push_back(message.text);
        return texts;
    }
    std::vector<std::string> Errors() const { return Messages(VantorEngine::LogMessageType::Error); }
    std::vector<std::string> Warnings() const { return Messages(VantorEngine::LogMessageType::Warning); }
    bool Logged(const std::string& text) const
    {
        for (const auto& message : log.FrameMessagesCopy())
            if (message.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool Load(VantorEngine::Image& image, const std::string& name) { return image.Load(&files, &log, &memory, name); }

    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "render", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path() + "/install", ""};
};

// The bytes of one pixel of an image.
inline std::vector<int> PixelOf(const VantorEngine::Image& image, uint32_t x, uint32_t y)
{
    const uint8_t* pixel = image.Pixel(x, y);
    return std::vector<int>(pixel, pixel + image.BytesPerPixel());
}

} // namespace RenderTestSupport
