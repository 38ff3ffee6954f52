/*
 * Checks what ContentKit::WriteAppData puts into an installation folder. The fixture writes the
 * data afresh into a temporary folder for each test, and the engine's log and file manager are
 * given that same folder. One test loads the textures as engine images and measures their pixels;
 * the other parses the preset files line by line as text and tries one setting on an engine
 * Config.
 */
#include "tools/contentkit/dataset/AppData.h"

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace {

class AppDataTest : public ::testing::Test {
protected:
    void SetUp() override { ContentKit::WriteAppData(install.Path()); }

    // The order of the members matters: the log and the file manager take the folder's path, and
    // the file manager also takes the log and the memory manager. All of them exist before SetUp
    // writes the first file.
    TestSupport::TempFolder install;
    VantorEngine::Log log{install.Path(), "kit", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
};

// Each of the 42 detector textures and the field is a shaded picture: its
// brightness varies across the face, and the three colours of a pack differ.
TEST_F(AppDataTest, DetectorTexturesAreShadedPicturesTheEngineReads)
{
    std::vector<std::string> names = ContentKit::DetectorTextureNames();
    // An assertion, since front() and back() below need a list that is not empty. The set after it
    // drops duplicates, so a repeated name makes its size fall short of 42.
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 42u);
    EXPECT_EQ(names.front(), "Blocks\\Simple\\pack0\\simple_1x1x1_blue.jpg");
    EXPECT_EQ(names.back(), "Blocks\\Chamfer\\pack1\\chamfer_1x1x1_quarter_red.jpg");
    names.push_back("fields\\field_0.jpg");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        VantorEngine::Image image;
        ASSERT_TRUE(image.Load(&files, &log, &memory, "data\\textures\\" + name));
        ASSERT_EQ(image.bitsPerPixel, 24u);
        double sum = 0, squares = 0, red = 0, blue = 0;
        const uint32_t count = image.width * image.height;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                const uint8_t* p = image.Pixel(x, y);
                const double brightness = (p[0] + p[1] + p[2]) / 3.0;
                sum += brightness;
                squares += brightness * brightness;
                red += p[0];
                blue += p[2];
            }
        }
        const double mean = sum / count;
        // The standard deviation of the brightness: half the pixels at 100 and half at 120 give a
        // mean of 110 and a spread of sqrt(12200 - 12100) = 10, which passes, while a single flat
        // colour gives about 0.
        const double spread = std::sqrt(squares / count - mean * mean);
        EXPECT_GT(spread, 8.0) << "flat picture";
        EXPECT_GT(mean, 40.0);
        EXPECT_LT(mean, 220.0);
        if (name.find("_red") != std::string::npos) {
            // Sums over the whole picture suffice here, as shading that scales all channels alike
            // leaves their ratio unchanged.
            EXPECT_GT(red, 2 * blue);
        }
    }
}

TEST_F(AppDataTest, PresetsAreConsoleLinesAndOnlyLowChoosesTheVideoMode)
{
    VantorEngine::Config config("800x600x32", "Test", &log, &memory, &files, install.Path(), false, false, true);
    const char* const presets[3] = {"low.ini", "medium.ini", "high.ini"};
    for (int quality = 0; quality < 3; ++quality) {
        SCOPED_TRACE(presets[quality]);
        const std::string text = install.Read(std::string("data/config/") + presets[quality]);
        EXPECT_EQ(text, ContentKit::PresetText(quality));
        std::istringstream lines(text);
        std::string line;
        int settings = 0;
        while (std::getline(lines, line)) {
            // Only a line that starts with the slashes is skipped; an empty line goes on and fails
            // the checks below.
            if (line.rfind("//", 0) == 0)
                continue;
            std::istringstream words(line);
            std::string name, value, extra;
            words >> name >> value;
            EXPECT_EQ(name.rfind("r_", 0) == 0 || name == "v_mode", true) << line;
            EXPECT_FALSE(value.empty()) << line;
            // Reading a third word must fail, so "r_shadows 0" passes and "r_shadows 0 1" does
            // not.
            EXPECT_FALSE(words >> extra) << line;
            ++settings;
        }
        // Keeps a preset that is empty both on disk and in PresetText from passing, as the loop
        // would then check nothing.
        EXPECT_GE(settings, 10);
        EXPECT_EQ(text.find("v_mode") != std::string::npos, quality == 0);
    }
    EXPECT_NE(ContentKit::PresetText(0).find("v_mode 800x600x32"), std::string::npos);
    EXPECT_NE(ContentKit::PresetText(0).find("r_shadows 0"), std::string::npos);
    EXPECT_NE(ContentKit::PresetText(2).find("r_shadows 1"), std::string::npos);
    config.ExecuteLine("r_texture_anisotropy 4");
    EXPECT_EQ(config.GetValueString("r_texture_anisotropy"), "4");
}

} // namespace
