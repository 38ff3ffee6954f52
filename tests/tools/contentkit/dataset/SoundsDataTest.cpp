// The data set's sounds: every file the game plays, each shaped for its
// event, loops that join without a step, music long enough to loop calmly
// and jingles that end.
#include "tools/contentkit/dataset/SoundsData.h"
#include "gametools/GameSoundTable.h"

#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/OggWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using ContentKit::MakeSoundsDataFile;
using ContentKit::SoundsDataFile;

// One channel of a file as floats of full scale.
std::vector<double> Channel(const std::vector<int16_t>& samples, uint16_t channels, uint16_t channel)
{
    std::vector<double> out;
    for (size_t i = channel; i < samples.size(); i += channels)
        out.push_back(samples[i] / 32768.0);
    return out;
}

double Peak(const std::vector<double>& x)
{
    double peak = 0.0;
    for (double v : x)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// The size of step between neighbouring samples that only one pair in ten
// thousand exceeds: a click at a seam would be a step far above it.
double LargeStep(const std::vector<double>& x)
{
    std::vector<double> steps;
    for (size_t i = 1; i < x.size(); ++i)
        steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() * 9999 / 10000];
}

// Seconds from the start until the level (peak of 10 ms windows) has fallen
// below a tenth of the loudest window for good.
double RingTime(const std::vector<double>& x, uint32_t rate)
{
    const size_t window = rate / 100;
    std::vector<double> levels;
    for (size_t i = 0; i + window <= x.size(); i += window)
        levels.push_back(Peak(std::vector<double>(x.begin() + long(i), x.begin() + long(i + window))));
    const double loudest = *std::max_element(levels.begin(), levels.end());
    size_t last = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] >= loudest * 0.1)
            last = i;
    return double(last + 1) * 0.01;
}

// How high a sound is, weighted by loudness: for a sine the mean step
// between samples is 2 pi f / rate times the mean level, so this gives f.
double Brightness(const std::vector<double>& x, uint32_t rate)
{
    double steps = 0.0, levels = 0.0;
    for (size_t i = 1; i < x.size(); ++i) {
        steps += std::fabs(x[i] - x[i - 1]);
        levels += std::fabs(x[i]);
    }
    return levels > 0.0 ? steps / levels * rate / (2.0 * 3.141592653589793) : 0.0;
}

class SoundsDataTest : public ::testing::Test {
protected:
    // The file as the game hears it: encoded, then decoded by the engine's reader.
    std::vector<int16_t> ThroughOgg(const SoundsDataFile& file)
    {
        ContentKit::OggWriter writer;
        writer.channels = file.channels;
        writer.sampleRate = file.sampleRate;
        writer.quality = file.channels == 2 ? 0.3f : 0.4f;
        const std::string bytes = writer.Build(file.samples);
        auto* binary = new VantorEngine::FileBinary(bytes.data(), &log, &memory, "data\\sounds\\t.ogg", false, false,
                                                    true, int32_t(bytes.size()));
        VantorEngine::SoundFileReaderOGG reader(&log, &memory, nullptr, "t.ogg", binary);
        EXPECT_EQ(reader.channels, file.channels);
        EXPECT_EQ(reader.sampleRate, file.sampleRate);
        std::vector<char> decoded;
        for (;;) {
            std::vector<char> part(0x6000);
            uint32_t got = 0;
            bool end = false;
            reader.Read(part.data(), uint32_t(part.size()), got, end);
            decoded.insert(decoded.end(), part.begin(), part.begin() + got);
            if (end)
                break;
        }
        std::vector<int16_t> samples(decoded.size() / 2);
        std::memcpy(samples.data(), decoded.data(), samples.size() * 2);
        return samples;
    }

    VantorEngine::Log log{"", "sounds", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

TEST_F(SoundsDataTest, EveryFileTheGameAndTheWidgetsPlayIsMade)
{
    std::set<std::string> expected;
    // Every sound the game loads by number.
    for (const std::string& name : GameTools::GameSoundTable::GameSoundNames())
        expected.insert(std::string("gamesounds/") + name + ".ogg");
    for (const char* name : {"volume_slider", "charge_score", "button_select", "button_press", "edit"})
        expected.insert(std::string("menusounds/") + name + ".ogg");
    for (const char* name : {"menu", "game", "level_complete", "stage_complete", "game_complete", "game_over"})
        expected.insert(std::string("music/") + name + ".ogg");
    const std::vector<std::string> names = ContentKit::SoundsDataNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(names.size(), expected.size());
    EXPECT_THROW(MakeSoundsDataFile("gamesounds/nothing.ogg"), std::invalid_argument);
}

TEST_F(SoundsDataTest, LoopsJoinTheirEndToTheirStartWithoutAStep)
{
    const std::map<std::string, bool> loops = {{"menusounds/volume_slider.ogg", true},
                                               {"menusounds/charge_score.ogg", true},
                                               {"music/menu.ogg", true},
                                               {"music/game.ogg", true}};
    for (const std::string& name : ContentKit::SoundsDataNames()) {
        const SoundsDataFile file = MakeSoundsDataFile(name);
        EXPECT_EQ(file.loops, loops.count(name) == 1) << name;
        if (!file.loops)
            continue;
        const std::vector<int16_t> heard = ThroughOgg(file);
        ASSERT_EQ(heard.size(), file.samples.size()) << name << ": the loop keeps its length";
        for (const auto* samples : {&file.samples, &heard}) {
            for (uint16_t c = 0; c < file.channels; ++c) {
                const std::vector<double> x = Channel(*samples, file.channels, c);
                const double seam = std::fabs(x.back() - x.front());
                // The seam is a step like the sound's own, and no click; the
                // encoder is a little less exact at the file's two ends.
                const double codecError = samples == &heard ? 0.03 : 0.0;
                EXPECT_LE(seam, std::max(LargeStep(x), 0.003) + codecError)
                    << name << (samples == &heard ? " decoded" : " synthesized") << ", channel " << c;
                EXPECT_GT(Peak(x), 0.2) << name;
            }
        }
    }
}

TEST_F(SoundsDataTest, EffectsStartAndEndInSilenceAndDieAway)
{
    for (const std::string& name : ContentKit::SoundsDataNames()) {
        const SoundsDataFile file = MakeSoundsDataFile(name);
        if (file.loops || name.rfind("music/", 0) == 0)
            continue;
        ASSERT_EQ(file.channels, 1) << name;
        const std::vector<double> x = Channel(file.samples, 1, 0);
        EXPECT_NEAR(Peak(x), 0.75, 0.01) << name;
        EXPECT_LT(std::fabs(x.front()), 0.01) << name << " starts with a click";
        EXPECT_LT(std::fabs(x.back()), 0.01) << name << " ends with a click";
        EXPECT_LE(file.samples.size(), size_t(file.sampleRate) * 2) << name << " is short";
        // The last tenth is much quieter than the loudest moment.
        const std::vector<double> tail(x.end() - long(x.size() / 10), x.end());
        EXPECT_LT(Peak(tail), 0.4) << name << " does not die away";
    }
}

TEST_F(SoundsDataTest, EachEffectHasTheCharacterOfItsEvent)
{
    auto mono = [](const std::string& name) {
        const SoundsDataFile file = MakeSoundsDataFile("gamesounds/" + name + ".ogg");
        return Channel(file.samples, 1, 0);
    };
    constexpr uint32_t rate = 22050;
    // A soft knock is short and dull; a metallic ring lasts and is bright.
    const std::vector<double> knock = mono("crash_simple_brick_0");
    const std::vector<double> ring = mono("hit_unbreakable_brick");
    EXPECT_LT(RingTime(knock, rate), 0.3);
    EXPECT_GT(RingTime(ring, rate), 0.35);
    EXPECT_GT(Brightness(ring, rate), 1.5 * Brightness(knock, rate))
        << Brightness(ring, rate) << " " << Brightness(knock, rate);
    // An explosion is a long bubbling burst.
    EXPECT_GT(RingTime(mono("crash_explosive_brick"), rate), 0.6);
    // A bonus chime rises: its later part is higher than its start.
    const std::vector<double> chime = mono("bonus_life");
    const std::vector<double> head(chime.begin(), chime.begin() + long(rate / 10));
    const std::vector<double> later(chime.begin() + long(rate * 0.5), chime.begin() + long(rate * 0.6));
    EXPECT_GT(Brightness(later, rate), Brightness(head, rate) * 1.3);
    // Growing and shrinking the bat glide up and down.
    auto glide = [&](const std::string& name) {
        const std::vector<double> x = mono(name);
        const std::vector<double> first(x.begin(), x.begin() + long(x.size() / 4));
        const std::vector<double> last(x.end() - long(x.size() / 2), x.end() - long(x.size() / 4));
        return Brightness(last, rate) / Brightness(first, rate);
    };
    EXPECT_GT(glide("bonus_bat_increase"), 1.5);
    EXPECT_LT(glide("bonus_bat_decrease"), 0.67);
}

TEST_F(SoundsDataTest, MusicLoopsForHalfAMinuteAndMoreAndTheJinglesAreShortAndEnd)
{
    struct Case {
        const char* name;
        bool loops;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {"music/menu.ogg", true, 30.0, 120.0},          {"music/game.ogg", true, 30.0, 120.0},
        {"music/level_complete.ogg", false, 2.0, 15.0}, {"music/stage_complete.ogg", false, 2.0, 15.0},
        {"music/game_complete.ogg", false, 2.0, 20.0},  {"music/game_over.ogg", false, 2.0, 15.0},
    };
    for (const Case& c : cases) {
        const SoundsDataFile file = MakeSoundsDataFile(c.name);
        ASSERT_EQ(file.channels, 2) << c.name;
        const double seconds = double(file.samples.size()) / 2.0 / file.sampleRate;
        EXPECT_EQ(file.loops, c.loops) << c.name;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        for (uint16_t channel = 0; channel < 2; ++channel) {
            const std::vector<double> x = Channel(file.samples, 2, channel);
            EXPECT_GT(Peak(x), 0.3) << c.name;
            if (!c.loops) {
                EXPECT_LT(std::fabs(x.front()), 0.01) << c.name << " starts with a click";
                EXPECT_EQ(x.back(), 0.0) << c.name << " does not end";
            }
        }
    }
}

TEST_F(SoundsDataTest, TheSetIsWrittenAsOggVorbisFilesTheEngineReads)
{
    TestSupport::TempFolder install;
    ContentKit::WriteSoundsData(install.Path());
    for (const std::string& name : ContentKit::SoundsDataNames()) {
        std::ifstream in(install.Path() + "/data/sounds/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().substr(0, 4), "OggS") << name;
    }
}

} // namespace
