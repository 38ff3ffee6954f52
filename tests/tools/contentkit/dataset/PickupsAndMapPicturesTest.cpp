// What a player tells apart at a glance: every bonus, jewel and chest in a
// colour of its own, and the level map's road, its stones and its states.
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelMapData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/PickupsData.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3.0; }
};

double Distance(const Rgb& a, const Rgb& b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class PickupsAndMapPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install = new TestSupport::TempFolder();
        ContentKit::WritePickupsData(install->Path());
        ContentKit::WriteBatData(install->Path());
        ContentKit::WriteLevelMapData(install->Path());
    }
    static void TearDownTestSuite()
    {
        delete install;
        install = nullptr;
    }

    void Load(const std::string& name, VantorEngine::Image& image)
    {
        ASSERT_TRUE(image.Load(&files, &log, &memory, "data\\textures\\" + name)) << name;
        ASSERT_EQ(image.bitsPerPixel, 24u) << name;
    }
    // The mean colour of a rectangle of a picture (the whole picture by default).
    Rgb Mean(const std::string& name, uint32_t x0 = 0, uint32_t y0 = 0, uint32_t x1 = 0, uint32_t y1 = 0)
    {
        VantorEngine::Image image;
        Load(name, image);
        if (x1 == 0)
            x1 = image.width, y1 = image.height;
        Rgb mean;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const uint8_t* p = image.Pixel(x, y);
                mean.r += p[0], mean.g += p[1], mean.b += p[2];
            }
        const double count = double(x1 - x0) * double(y1 - y0);
        return {mean.r / count, mean.g / count, mean.b / count};
    }
    // No two pictures of a group closer in colour than the distance.
    void ExpectApart(const std::vector<std::string>& names, double distance)
    {
        std::vector<Rgb> colours;
        for (const std::string& name : names)
            colours.push_back(Mean(name));
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_GT(Distance(colours[i], colours[j]), distance) << names[i] << " and " << names[j];
    }

    static TestSupport::TempFolder* install;
    VantorEngine::Log log{install->Path(), "kit", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install->Path(), "Data"};
};

TestSupport::TempFolder* PickupsAndMapPicturesTest::install = nullptr;

TEST_F(PickupsAndMapPicturesTest, EveryBonusJewelAndChestHasAColourOfItsOwn)
{
    ExpectApart({"bonuses\\life.jpg", "bonuses\\bat_increase.jpg", "bonuses\\bat_decrease.jpg",
                 "bonuses\\balls_speed_up.jpg", "bonuses\\balls_slow_down.jpg", "bonuses\\balls_split.jpg",
                 "bonuses\\balls_super.jpg", "bonuses\\barrier.jpg", "bonuses\\torpedo.jpg", "bonuses\\rocket.jpg"},
                50.0);
    std::vector<std::string> jewels;
    for (const char* kind : {"diamond", "pearl", "emerald"})
        for (int k = 0; k < 3; ++k)
            jewels.push_back(std::string("bonuses\\") + kind + "_" + std::to_string(k) + ".jpg");
    ExpectApart(jewels, 40.0);
    // The help shows each treasure's chests in a row: the rows differ.
    for (int size = 0; size < 3; ++size) {
        const std::string stem = "blocks\\chests\\chest_" + std::to_string(size) + "_";
        ExpectApart({stem + "silver.jpg", stem + "gold.jpg", stem + "gems.jpg"}, 60.0);
    }
}

// The road is sand between every two elements, over darker water; passed
// stones stand out of the road and unreached ones out of both; each state
// has a colour of its own.
TEST_F(PickupsAndMapPicturesTest, TheMapsRoadJoinsTheElementsAndTheirStatesReadApart)
{
    VantorEngine::Image chart;
    Load("interface\\map\\map.jpg", chart);
    std::vector<size_t> counts;
    for (const auto& stage : ContentKit::LevelSourceFiles())
        counts.push_back(stage.size());
    const std::vector<ContentKit::MapElementRecord> elements = ContentKit::LevelMapElements(counts);
    ASSERT_GT(elements.size(), 20u);
    // The chart covers (40, 90) to (600, 550) of the interface.
    auto at = [&](float x, float y) {
        const int px = int((x - 40.0f) / 560.0f * float(chart.width));
        const int py = int((y - 90.0f) / 460.0f * float(chart.height));
        const uint8_t* p = chart.Pixel(uint32_t(std::clamp(px, 0, int(chart.width) - 1)),
                                       uint32_t(std::clamp(py, 0, int(chart.height) - 1)));
        return Rgb{double(p[0]), double(p[1]), double(p[2])};
    };
    Rgb road;
    int samples = 0;
    for (size_t i = 1; i < elements.size(); ++i) {
        const float ax = elements[i - 1].matrix[3], ay = elements[i - 1].matrix[7];
        const float bx = elements[i].matrix[3], by = elements[i].matrix[7];
        const float length = std::hypot(bx - ax, by - ay);
        ASSERT_GT(length, 0.0f);
        const float nx = -(by - ay) / length, ny = (bx - ax) / length;
        for (float t : {0.25f, 0.5f, 0.75f}) {
            const float x = ax + (bx - ax) * t + nx * 2.0f, y = ay + (by - ay) * t + ny * 2.0f;
            const Rgb on = at(x, y);
            // Off the road, a road's width to either side, is water.
            const Rgb off = at(x + nx * 22.0f, y + ny * 22.0f), other = at(x - nx * 22.0f, y - ny * 22.0f);
            EXPECT_GT(on.Brightness(), 150.0) << "road between elements " << i - 1 << " and " << i;
            EXPECT_GT(on.Brightness() - std::min(off.Brightness(), other.Brightness()), 60.0)
                << "road against the water beside it, between elements " << i - 1 << " and " << i;
            road.r += on.r, road.g += on.g, road.b += on.b;
            ++samples;
        }
    }
    road = {road.r / samples, road.g / samples, road.b / samples};

    // The element sheet: 4 x 2 cells of 32 pixels, frame 0 the top left.
    std::vector<Rgb> states;
    for (uint32_t frame = 0; frame < 5; ++frame) {
        const uint32_t x = (frame % 4) * 32, y = (1 - frame / 4) * 32;
        states.push_back(Mean("interface\\map\\elements.jpg", x + 8, y + 8, x + 24, y + 24));
    }
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t j = i + 1; j < states.size(); ++j)
            EXPECT_GT(Distance(states[i], states[j]), 80.0) << "states " << i << " and " << j;
    // Unreached stones are dark on the bright road, passed ones a colour the
    // road is not.
    EXPECT_LT(states[0].Brightness(), road.Brightness() - 80.0);
    EXPECT_GT(Distance(states[1], road), 80.0);
}

// The start-game window writes the level's caption over the bottom of its
// thumbnail (cell rows 6 to 26 of 128, across the middle): every level's
// cell leaves those rows plain floor, without the bat or a block behind the
// letters. Rows and columns next to the brass edge are left out, where the
// JPEG's blocks smear the edge's colour.
TEST_F(PickupsAndMapPicturesTest, EveryThumbnailLeavesTheRowsUnderItsCaptionPlain)
{
    VantorEngine::Image sheets[2];
    Load("interface\\map\\thumbnails_0.jpg", sheets[0]);
    Load("interface\\map\\thumbnails_1.jpg", sheets[1]);
    size_t levels = 0;
    for (const auto& stage : ContentKit::LevelSourceFiles())
        levels += stage.size();
    ASSERT_GT(levels, 64u);
    constexpr uint32_t Cell = 128, Side = 8, Bottom = 8, Top = 30, Left = 16, Right = 112;
    for (uint32_t cell = 0; cell < levels; ++cell) {
        const VantorEngine::Image& sheet = sheets[cell / (Side * Side)];
        // Rows bottom first: cell 0 is the top left one.
        const uint32_t x0 = (cell % Side) * Cell, y0 = (Side - 1 - (cell % (Side * Side)) / Side) * Cell;
        auto at = [&](uint32_t x, uint32_t y) {
            const uint8_t* p = sheet.Pixel(x0 + x, y0 + y);
            return Rgb{double(p[0]), double(p[1]), double(p[2])};
        };
        Rgb floor;
        for (uint32_t y = Bottom; y < Top; ++y)
            for (uint32_t x = Left; x < Right; ++x) {
                const Rgb c = at(x, y);
                floor.r += c.r, floor.g += c.g, floor.b += c.b;
            }
        const double count = double((Top - Bottom) * (Right - Left));
        floor = {floor.r / count, floor.g / count, floor.b / count};
        EXPECT_LT(floor.Brightness(), 90.0) << "cell " << cell;
        double farthest = 0.0;
        for (uint32_t y = Bottom; y < Top; ++y)
            for (uint32_t x = Left; x < Right; ++x)
                farthest = std::max(farthest, Distance(at(x, y), floor));
        EXPECT_LT(farthest, 24.0) << "cell " << cell;
    }
}

} // namespace
