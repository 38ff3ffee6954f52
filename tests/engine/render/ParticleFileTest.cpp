/*
 * Builds particle files in memory with the kit's writer, puts them in a temporary folder and reads
 * them back through the file manager. Undamaged files of versions 203 and 204 must return each
 * field as written, while damaged ones, other versions and values out of range must end in a
 * FileError. The fixture offers one path for each: Read returns the parsed file and Refusal turns
 * the thrown error into its message. Most tests start from Distinct and change one thing, so that
 * only this change can decide the outcome.
 */
#include "engine/render/ParticleFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ParticleWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using VantorEngine::ParticleFile;

// A file whose every field holds a value of its own, so that a field read
// from the wrong place shows.
ParticleFile Distinct(int32_t version)
{
    // The flags and the shape use values a reader has to accept, while the numbers are chosen to
    // differ from their neighbours.
    ParticleFile f;
    f.version = version;
    f.particleCount = 77;
    VantorEngine::ParticleParameters& p = f.parameters;
    p.duration = 2.5f;
    p.gravityOn = 1;
    p.gravity = 3.25f;
    p.floorOn = 1;
    p.floorHeight = -4.5f;
    p.bounceFactor = 0.75f;
    p.dieWhenStopped = 0;
    p.minimumBounce = 0.125f;
    p.smoothEmission = 0;
    // Each scalar table has its own ten and each key its own unit: sizeKeys[3] is 63 and
    // speedKeys[3] is 73. A wrong value thus names the table and the key it came from. Colours
    // stay between 0 and 1, with alpha rising from 0.4 to 0.9.
    for (int j = 0; j < 6; ++j) {
        p.emissionKeys[j] = 10.0f + j;
        p.lifetimeKeys[j] = 20.0f + j;
        p.lifetimeSpreadKeys[j] = 30.0f + j;
        p.directionKeys[j] = VantorEngine::Vector3(40.0f + j, 41.0f + j, 42.0f + j);
        p.jitterKeys[j] = VantorEngine::Vector3(50.0f + j, 51.0f + j, 52.0f + j);
        p.colourKeys[j] = VantorEngine::Color(0.1f * j, 0.2f, 0.3f, 0.4f + 0.1f * j);
        p.sizeKeys[j] = 60.0f + j;
        p.speedKeys[j] = 70.0f + j;
        p.speedSpreadKeys[j] = 80.0f + j;
    }
    f.emitterShape = 1;
    f.spawnMin = VantorEngine::Vector3(-1.0f, -2.0f, -3.0f);
    f.spawnMax = VantorEngine::Vector3(1.5f, 2.5f, 3.5f);
    return f;
}

// The log comes first because both managers are given its address, and the file manager also needs
// the memory manager. The file manager is rooted in the temporary folder, so a bare name finds the
// file just written.
class ParticleFileTest : public ::testing::Test {
protected:
    // Writes the bytes as data\particle systems\NAME and reads them back.
    ParticleFile Read(const std::string& bytes, const std::string& name = "test.psf")
    {
        folder.Write(name, bytes);
        // Held by a unique_ptr, so the file object is released when Read throws too, before the
        // next case writes the same name again.
        std::unique_ptr<VantorEngine::FileBinary> file(files.OpenBinary(name, false, false));
        ParticleFile read;
        // The name is passed again because it is what the error messages quote, as in Incorrect
        // "test.psf" file format.
        read.Read(*file, name);
        return read;
    }

    // The message of the FileError a read throws.
    std::string Refusal(const std::string& bytes)
    {
        // Only FileError is caught. An exception of another type reaches the test framework and
        // fails the test, so refusing a file in the wrong way is noticed as well.
        try {
            Read(bytes);
        } catch (const VantorEngine::FileError& error) {
            return error.message;
        }
        // A fixed text instead of an empty string, so an error with an empty message is not taken
        // for success.
        return "nothing thrown";
    }

    TestSupport::TempFolder folder;
    VantorEngine::Log log{folder.Path(), "test", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, folder.Path(), ""};
};

TEST_F(ParticleFileTest, BothVersionsRoundTripFieldForField)
{
    // The two sizes differ by 24 bytes, the six floats of speedSpreadKeys, which version 203 does
    // not store.
    struct Case {
        int32_t version;
        size_t size;
        bool spreads;
    } cases[] = {{204, 453, true}, {203, 429, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const ParticleFile written = Distinct(c.version);
        const std::string bytes = ContentKit::BuildParticleFile(written);
        // Checks the writer before the reader: if the length is wrong, comparing the fields would
        // say nothing about the reader.
        ASSERT_EQ(c.size, bytes.size());
        const ParticleFile read = Read(bytes);
        const VantorEngine::ParticleParameters& w = written.parameters;
        const VantorEngine::ParticleParameters& r = read.parameters;
        EXPECT_EQ(c.version, read.version);
        EXPECT_EQ(77u, read.particleCount);
        // Floats are compared without a tolerance, since storing and loading should return the
        // same bits.
        EXPECT_EQ(w.duration, r.duration);
        EXPECT_EQ(w.gravityOn, r.gravityOn);
        EXPECT_EQ(w.gravity, r.gravity);
        EXPECT_EQ(w.floorOn, r.floorOn);
        EXPECT_EQ(w.floorHeight, r.floorHeight);
        EXPECT_EQ(w.bounceFactor, r.bounceFactor);
        EXPECT_EQ(w.dieWhenStopped, r.dieWhenStopped);
        EXPECT_EQ(w.minimumBounce, r.minimumBounce);
        EXPECT_EQ(w.smoothEmission, r.smoothEmission);
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(w.emissionKeys[j], r.emissionKeys[j]);
            EXPECT_EQ(w.lifetimeKeys[j], r.lifetimeKeys[j]);
            EXPECT_EQ(w.lifetimeSpreadKeys[j], r.lifetimeSpreadKeys[j]);
            EXPECT_FALSE(w.directionKeys[j] != r.directionKeys[j]);
            EXPECT_FALSE(w.jitterKeys[j] != r.jitterKeys[j]);
            EXPECT_FALSE(w.colourKeys[j] != r.colourKeys[j]);
            EXPECT_EQ(w.sizeKeys[j], r.sizeKeys[j]);
            EXPECT_EQ(w.speedKeys[j], r.speedKeys[j]);
            // Distinct fills these keys with 80 to 85 for both versions. A 203 file cannot carry
            // them, so the reader has to leave zeros and must not take the following bytes for
            // them.
            EXPECT_EQ(c.spreads ? w.speedSpreadKeys[j] : 0.0f, r.speedSpreadKeys[j]);
        }
        EXPECT_EQ(1u, read.emitterShape);
        EXPECT_FALSE(written.spawnMin != read.spawnMin);
        EXPECT_FALSE(written.spawnMax != read.spawnMax);
    }
}

TEST_F(ParticleFileTest, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string good = ContentKit::BuildParticleFile(Distinct(204));
    std::string badMagic = good;
    badMagic[4] = 'X';
    std::string sizeLies = good;
    // The file is 453 bytes long, 0x1C5, so raising the low byte from 0xC5 to 0xC6 makes it claim
    // 454.
    sizeLies[0] = static_cast<char>(sizeLies[0] + 1);
    // A size field that matches a file cut short: the read runs out.
    std::string cut = good.substr(0, 300);
    // 300 is 0x12C: the low byte is 0x2C and the next one 1. Both have to be set because the size
    // no longer fits in one byte.
    cut[0] = static_cast<char>(300 & 0xFF);
    cut[1] = static_cast<char>(300 >> 8);
    // A 203 file that claims 204 is 24 bytes short of what 204 reads.
    std::string claims204 = ContentKit::BuildParticleFile(Distinct(203));
    // Only the version changes, from 203 to 204. The stored size still agrees with the file, so
    // this gets past the size check and runs out of bytes in the read.
    claims204[9] = static_cast<char>(204);

    EXPECT_EQ("Incorrect \"test.psf\" file format", Refusal(badMagic));
    EXPECT_EQ("Incorrect \"test.psf\" file format", Refusal(sizeLies));
    // 202 and 205 lie just outside the accepted 203 and 204. The message names the newest version
    // only.
    EXPECT_EQ("Incorrect \"test.psf\" format version, current is 204",
              Refusal(ContentKit::BuildParticleFile(Distinct(202))));
    EXPECT_EQ("Incorrect \"test.psf\" format version, current is 204",
              Refusal(ContentKit::BuildParticleFile(Distinct(205))));
    // For files that end too early it matters only that a FileError comes. Its wording is left
    // open, also for the last case, which stops after 5 bytes.
    EXPECT_NE("nothing thrown", Refusal(cut));
    EXPECT_NE("nothing thrown", Refusal(claims204));
    EXPECT_NE("nothing thrown", Refusal(good.substr(0, 5)));
}

TEST_F(ParticleFileTest, DurationMustBeAboveZeroAndCountBounded)
{
    // A looping cycle of no length never ends; a huge count is memory for
    // that many sprites made at load.
    struct Case {
        // NaN compares false with everything, so the reader must ask whether the duration is above
        // zero: a test for zero or less would let NaN pass. MaxParticleCount itself is still
        // allowed, one more is not.
        float duration;
        uint32_t count;
        bool accepted;
    } cases[] = {
        {0.0f, 10, false},
        {-1.0f, 10, false},
        {std::nanf(""), 10, false},
        {0.001f, 10, true},
        {1.0f, 0, false},
        {1.0f, 1, true},
        {1.0f, ParticleFile::MaxParticleCount, true},
        {1.0f, ParticleFile::MaxParticleCount + 1, false},
        {1.0f, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s, " << c.count << " particles");
        // The other fields keep values known to be accepted, so a refusal can only come from the
        // duration or the count.
        ParticleFile f = Distinct(204);
        f.parameters.duration = c.duration;
        f.particleCount = c.count;
        const std::string refusal = Refusal(ContentKit::BuildParticleFile(f));
        if (c.accepted)
            EXPECT_EQ("nothing thrown", refusal);
        else
            EXPECT_NE(std::string::npos, refusal.find("Incorrect \"test.psf\"")) << refusal;
    }
}

} // namespace
