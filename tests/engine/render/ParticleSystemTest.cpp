// The particle arithmetic on a batch that holds only its sprite records (the
// system steps with a frame time of the test's choice and the sprites are
// read back as the batch would draw them), then systems made, loaded and
// drawn through the managers.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleFile.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"
#include "tests/engine/render/SpriteSceneFixture.h"
#include "tools/contentkit/writers/ParticleWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using VantorEngine::ParticleParameters;
using VantorEngine::ParticleSystem;
using VantorEngine::Vector3;

// Drives a ParticleSystem without managers or a render device. The usual order is Make, then the
// parameters, then Start, then Step or Run. The system points to the batch, which is declared
// first and therefore outlives it.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A system of `count` particles with no jitter, no spreads and long
    // lives, on a batch of as many sprites.
    void Make(uint32_t count)
    {
        // A fixed seed gives the same random numbers in each run, so a failure can be repeated.
        VantorEngine::RandomSeed = 12345;
        batch.CreateSprites(count);
        system.batch = &batch;
        system.released = false;
        // Resets all parameters, so a test may call Make again in a loop without keeping values
        // from the round before.
        system.parameters = ParticleParameters();
        // 100 seconds is far longer than these runs, so a particle dies only where a test shortens
        // its life.
        for (int j = 0; j < 6; ++j) {
            system.parameters.jitterKeys[j] = Vector3();
            system.parameters.lifetimeKeys[j] = 100.0f;
        }
        system.CreateParticles(count);
    }

    // Sets only the two switches. The last key and the emission clock stay as they are, so a test
    // that restarts in mid-cycle has to reset lastKey itself.
    void Start(bool looping)
    {
        system.emitting = 1;
        system.looping = looping ? 1 : 0;
    }

    // The live particles after each of `steps` steps of dt.
    std::vector<uint32_t> Run(int steps, float dt)
    {
        // live[i] is the count after step i + 1, which is the time (i + 1) * dt: with dt = 0.1,
        // live[18] belongs to 1.9 seconds.
        std::vector<uint32_t> live;
        for (int i = 0; i < steps; ++i) {
            system.Step(dt);
            live.push_back(system.liveCount);
        }
        return live;
    }

    // Goes through spriteIndex because particles and sprites are numbered apart: particle 0 is
    // emitted first, but sprites are handed out from the back. Ask only for a particle that is
    // alive.
    const VantorEngine::Sprite& SpriteOf(uint32_t particle) const
    {
        return batch.sprites[system.particles[particle].spriteIndex];
    }

    VantorEngine::SpriteBatch batch;
    ParticleSystem system;
};

// Key 0 emits 5 particles when a cycle starts, and cycles start at 0, 2 and 4 seconds. The probes
// at 0.1, 1.9, 2.5, 3.9 and 4.5 seconds keep clear of the boundaries, where the rounding of the
// added steps would decide.
TEST_F(ParticleSystemTest, BurstsComeAtTheStartOfEveryCycle)
{
    Make(50);
    system.parameters.duration = 2.0f;
    system.parameters.smoothEmission = 0;
    system.parameters.emissionKeys[0] = 5.0f;
    Start(true);
    const std::vector<uint32_t> live = Run(45, 0.1f);
    EXPECT_EQ(5u, live[0]);
    EXPECT_EQ(5u, live[18]) << "none in between";
    EXPECT_EQ(10u, live[24]) << "the second cycle";
    EXPECT_EQ(10u, live[38]);
    EXPECT_EQ(15u, live[44]);
}

// Ten a second at 0.05 seconds a step is half a particle per step. Dropping the fraction would
// emit none at all, and rounding it up would emit twice as many.
TEST_F(ParticleSystemTest, SmoothEmissionCarriesTheFractionToTheNextFrame)
{
    Make(50);
    for (float& key : system.parameters.emissionKeys)
        key = 10.0f;
    Start(true);
    const std::vector<uint32_t> live = Run(40, 0.05f);
    // One particle every second frame: never two at once, ten a second.
    for (size_t i = 1; i < live.size(); ++i)
        EXPECT_LE(live[i] - live[i - 1], 1u) << "step " << i;
    EXPECT_EQ(1u, live[1]);
    // 40 steps are 2 seconds, so 20 particles are due. The tolerance of one allows for rounding in
    // the carried fraction.
    EXPECT_NEAR(20.0, live.back(), 1.0);
}

// The cycle lasts 0.5 seconds and six steps make 0.6, so it has just ended, while no particle has
// yet reached its age of 1. At 20 a second about 10 should have come.
TEST_F(ParticleSystemTest, AOneShotCycleStopsEmittingAndItsParticlesRunOut)
{
    Make(50);
    system.parameters.duration = 0.5f;
    for (int j = 0; j < 6; ++j) {
        system.parameters.emissionKeys[j] = 20.0f;
        system.parameters.lifetimeKeys[j] = 1.0f;
    }
    Start(false);
    Run(6, 0.1f);
    EXPECT_EQ(0, system.emitting);
    // The end of a one-shot cycle puts the last key and the clock back to their start values, so
    // the system can be started again.
    EXPECT_EQ(-1, system.lastKey);
    EXPECT_EQ(0.0f, system.emissionClock);
    const uint32_t emitted = system.liveCount;
    EXPECT_GT(emitted, 5u);
    // Nobody has died yet, so the highest count so far is the present one.
    EXPECT_EQ(emitted, system.peakLiveCount);
    // Another 2 seconds, twice the lifetime, so the last particle is gone as well. The two pools
    // then have to be full again: a dying particle returns both itself and its sprite.
    const std::vector<uint32_t> live = Run(20, 0.1f);
    EXPECT_EQ(0u, live.back());
    EXPECT_EQ(50u, batch.freeSprites.size()) << "every sprite went back";
    EXPECT_EQ(50u, system.freeParticles.size());
}

TEST_F(ParticleSystemTest, AKeyedDirectionMovesAHundredUnitsASecondPerSpeed)
{
    Make(4);
    ParticleParameters& p = system.parameters;
    p.smoothEmission = 0;
    p.emissionKeys[0] = 1.0f;
    p.directionKeys[0] = Vector3(1.0f, 0.0f, 0.0f);
    // Three different coordinates, so a movement along the wrong axis would show.
    system.emitterPosition = Vector3(2.0f, 3.0f, 4.0f);
    Start(false);
    system.Step(0.1f);
    ASSERT_EQ(1u, system.liveCount);
    EXPECT_EQ(0u, system.particles[0].free) << "particle 0 is emitted first";
    // A speed of 1 is 100 units a second, so 0.1 seconds move it by 10, from 2 to 12. The particle
    // already moves in the step that emits it.
    EXPECT_NEAR(12.0f, SpriteOf(0).position.x, 1e-3f);
    system.Step(0.1f);
    EXPECT_NEAR(22.0f, SpriteOf(0).position.x, 1e-3f);
    EXPECT_NEAR(3.0f, SpriteOf(0).position.y, 1e-4f);
    EXPECT_NEAR(4.0f, SpriteOf(0).position.z, 1e-4f);
}

// Each bounce multiplies the speed factor by 0.9. After eight it is 0.43, still above the minimum
// of 0.4; the ninth would give 0.387, so the factor becomes 0 and the particle stops.
TEST_F(ParticleSystemTest, FloorBouncesFadeUntilTheParticleStopsAndDies)
{
    Make(1);
    ParticleParameters& p = system.parameters;
    p.smoothEmission = 0;
    p.emissionKeys[0] = 1.0f;
    p.directionKeys[0] = Vector3(0.0f, 0.0f, -1.0f);
    p.gravityOn = 1;
    p.gravity = 10.0f;
    p.floorOn = 1;
    p.floorHeight = -1.0f;
    p.bounceFactor = 0.9f;
    p.minimumBounce = 0.4f;
    p.dieWhenStopped = 1;
    Start(false);
    std::vector<float> factors;
    int stoppedAt = -1;
    // The limit of 2000 steps, 20 seconds, ends the loop if the particle does not stop. The
    // assertion on the number of factors then reports it.
    for (int i = 0; i < 2000 && stoppedAt < 0; ++i) {
        // Before the first step the particle is not yet emitted. Its factor must read 1 even then,
        // or its birth would be recorded as a bounce.
        const float before = system.particles[0].speedFactor;
        system.Step(0.01f);
        const float after = system.particles[0].speedFactor;
        if (after != before)
            factors.push_back(after);
        // A particle is held 0.001 above the floor. Comparing with 0.0009 leaves room for float
        // rounding.
        EXPECT_GE(SpriteOf(0).position.z, -1.0f + 0.0009f) << "never below the floor";
        if (after == 0.0f)
            stoppedAt = i;
    }
    ASSERT_EQ(9u, factors.size());
    float expected = 1.0f;
    for (size_t i = 0; i < 8; ++i) {
        expected *= 0.9f;
        EXPECT_NEAR(expected, factors[i], 1e-5f);
    }
    EXPECT_EQ(0.0f, factors[8]) << "0.9^9 = 0.387 is below 0.4";
    EXPECT_EQ(1u, system.liveCount) << "it dies in the next frame";
    system.Step(0.01f);
    EXPECT_EQ(0u, system.liveCount);
}

// Six keys span the lifetime in five equal parts, so the position among them is age / lifetime *
// 5. With a lifetime of 1 the age is also the fraction lived.
TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirKeysOverTheLifetime)
{
    Make(1);
    ParticleParameters& p = system.parameters;
    p.smoothEmission = 0;
    p.emissionKeys[0] = 1.0f;
    for (int j = 0; j < 6; ++j) {
        p.lifetimeKeys[j] = 1.0f;
        p.colourKeys[j] = VantorEngine::Color(1.0f, 0.5f, 0.0f, 1.0f - 0.2f * float(j));
        p.sizeKeys[j] = 2.0f - 0.2f * float(j);
        p.speedKeys[j] = 0.0f;
    }
    Start(false);
    system.Step(0.1f);
    // Switched off so that the long second step only ages the particle and emits nothing.
    system.emitting = 0;
    system.Step(0.4f); // age 0.5: x = 2.5, halfway between keys 2 and 3
    ASSERT_EQ(1u, system.liveCount);
    // Between keys 2 and 3 alpha runs from 0.6 to 0.4 and the size from 1.6 to 1.4, so halfway
    // they are 0.5 and 1.5. Green is the same in all keys and must come out unchanged.
    EXPECT_NEAR(0.5f, SpriteOf(0).colour.w, 1e-5f);
    EXPECT_NEAR(1.5f, SpriteOf(0).size, 1e-5f);
    EXPECT_NEAR(0.5f, SpriteOf(0).colour.y, 1e-5f);
}

TEST_F(ParticleSystemTest, StartPointsOfBoxAndPath)
{
    Make(40);
    system.parameters.smoothEmission = 0;
    system.parameters.emissionKeys[0] = 20.0f;
    // With no speed the particles stay where they were born, so their sprites show the start
    // points even after a step.
    for (float& speed : system.parameters.speedKeys)
        speed = 0.0f;
    // Away from the origin on purpose: an empty path must put particles at the origin and not at
    // the emitter.
    system.emitterPosition = Vector3(5.0f, 5.0f, 5.0f);

    system.emitterShape = 2; // a path with no points: the origin
    Start(false);
    system.Step(0.01f);
    ASSERT_EQ(20u, system.liveCount);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_FALSE(SpriteOf(i).position != Vector3()) << i;

    system.KillAll();
    system.emitterShape = 1; // the box about the emitter
    system.spawnBox.Set(Vector3(-1.0f, -2.0f, -3.0f), Vector3(1.0f, 2.0f, 3.0f));
    // Key 0 has already fired in this cycle. Setting the last key back to -1 makes it count as
    // new, so the burst of 20 comes again.
    system.lastKey = -1;
    Start(false);
    system.Step(0.01f);
    ASSERT_EQ(20u, system.liveCount);
    // After KillAll it is not fixed which particles are used next, so all 40 are looked at and the
    // free ones skipped.
    for (uint32_t i = 0; i < 40; ++i) {
        if (system.particles[i].free)
            continue;
        const Vector3 at = SpriteOf(i).position;
        // The box is added to the emitter position 5: x runs from 4 to 6, y from 3 to 7 and z from
        // 2 to 8. The upper ends are excluded.
        EXPECT_TRUE(at.x >= 4.0f && at.x < 6.0f && at.y >= 3.0f && at.y < 7.0f && at.z >= 2.0f && at.z < 8.0f)
            << at.x << ", " << at.y << ", " << at.z;
    }
}

// 25 particles are asked for and 10 exist. The rest is dropped without an error and is not made up
// for later.
TEST_F(ParticleSystemTest, AFullPoolDropsWhatDoesNotFitAndKillAllEmptiesIt)
{
    Make(10);
    system.parameters.smoothEmission = 0;
    system.parameters.emissionKeys[0] = 25.0f;
    system.parameters.emissionKeys[1] = 1e30f; // an absurd burst is only what fits
    Start(true);
    system.Step(0.1f);
    EXPECT_EQ(10u, system.liveCount);
    // Each particle takes one sprite, so both pools run out together and the batch has nothing
    // left for another caller.
    EXPECT_TRUE(batch.freeSprites.empty());
    EXPECT_EQ(VantorEngine::SpriteBatch::NoSprite, batch.AddSprite(Vector3(), 1.0f, VantorEngine::Color(1, 1, 1, 1)));
    Run(5, 0.1f);
    EXPECT_EQ(10u, system.liveCount);
    system.KillAll();
    EXPECT_EQ(0u, system.liveCount);
    EXPECT_EQ(10u, batch.freeSprites.size());
    EXPECT_EQ(10u, system.freeParticles.size());
    // The flag in each sprite and the list of free sprites describe the same thing and must change
    // together; the list was checked above.
    for (const auto& sprite : batch.sprites)
        EXPECT_EQ(1, sprite.free);
}

TEST_F(ParticleSystemTest, CyclesWithoutLengthNeverHang)
{
    // A looping cycle of 0 or less would subtract nothing for ever; one far
    // shorter than a frame would take millions of subtractions.
    for (float duration : {0.0f, -1.0f, std::nanf(""), 1e-30f}) {
        SCOPED_TRACE(duration);
        Make(10);
        system.parameters.duration = duration;
        for (float& key : system.parameters.emissionKeys)
            key = 10.0f;
        Start(true);
        Run(3, 0.1f);
        EXPECT_LE(system.liveCount, 10u);
        // These limits also catch a clock that became NaN, since NaN fails both comparisons. For
        // 1e-30 the clock must be brought back to about the length of a cycle.
        EXPECT_GE(system.emissionClock, 0.0f);
        EXPECT_LE(system.emissionClock, 1e-29f);
        // NaN > 0 is false, so NaN is expected to end emission like 0 and -1. The tiny duration is
        // a real cycle and goes on.
        EXPECT_EQ(duration > 0.0f ? 1 : 0, system.emitting) << "a cycle of no length ends emission";
    }
}

// The free list holds 0 to 3 and is used as a stack, so 3 comes first and 0 last.
TEST(SpriteBatchPoolTest, SpritesAreTakenFromTheBackAndAFullBatchSaysSo)
{
    VantorEngine::SpriteBatch batch;
    batch.CreateSprites(4);
    const VantorEngine::Color white(1, 1, 1, 1);
    std::vector<uint32_t> taken;
    for (int i = 0; i < 4; ++i)
        taken.push_back(batch.AddSprite(Vector3(float(i), 0, 0), 2.0f, white));
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 0}), taken);
    // Sprite 0 is a real sprite; a full batch answers with its own value.
    EXPECT_EQ(VantorEngine::SpriteBatch::NoSprite, batch.AddSprite(Vector3(), 1.0f, white));
    EXPECT_EQ(0, batch.sprites[0].free);
    // Sprite 0 was taken in the last round, i = 3, hence x = 3. The refused call asked for the
    // origin, which would have left 0 here.
    EXPECT_EQ(3.0f, batch.sprites[0].position.x) << "the full batch took nothing";

    // Freeing a sprite by hand takes both steps, the flag and the entry in the free list. The
    // entry added last is handed out next.
    batch.sprites[2].free = 1;
    batch.freeSprites.push_back(2);
    EXPECT_EQ(2u, batch.AddSprite(Vector3(), 1.0f, white));
}

} // namespace

// Systems made, loaded and drawn through the managers.

namespace {

using RenderTestSupport::Near;
using RenderTestSupport::Rgb;

// Runs particle systems through the managers, with real files and drawn frames. The helpers
// install a file, pick out the error lines about particle files and compare a system with the
// default one.
class ParticleSceneTest : public RenderTestSupport::SpriteSceneFixture {
protected:
    void InstallParticles(const std::string& name, const VantorEngine::ParticleFile& file)
    {
        Install("data\\particle systems\\" + name, ContentKit::BuildParticleFile(file));
    }

    // The error lines about particle files (a missing shader library beside
    // a file is the shader manager's to report).
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error && message.text.find(".psf") != std::string::npos)
                lines.push_back(message.text);
        return lines;
    }

    // What the default system is made of.
    static void ExpectDefault(const ParticleSystem& system)
    {
        // 100 particles tell the default system apart from the files in these tests, which have 7.
        // The batch needs as many sprites as there are particles. One key stands for its table.
        EXPECT_EQ(100u, system.particleCount);
        EXPECT_EQ(100u, system.batch->spriteCount);
        EXPECT_EQ(1, system.parameters.gravityOn);
        EXPECT_EQ(1.0f, system.parameters.gravity);
        EXPECT_EQ(1, system.parameters.floorOn);
        EXPECT_EQ(10.0f, system.parameters.emissionKeys[3]);
        EXPECT_EQ(1.0f, system.parameters.lifetimeKeys[5]);
    }
};

TEST_F(ParticleSceneTest, FallingParticlesSettleOnTheFloorAndChangeColour)
{
    // One particle dropped from z = 2 onto a floor at z = -1, where it stops
    // without dying, red at birth and green from a fifth of its life on.
    auto descriptor = PlainDescriptor();
    ParticleSystem* system = particles->CreateParticleSystem(4, *descriptor);
    ParticleParameters& p = system->parameters;
    p.smoothEmission = 0;
    p.emissionKeys[0] = 1.0f;
    p.gravityOn = 1;
    p.gravity = 1.0f;
    p.floorOn = 1;
    p.floorHeight = -1.0f;
    // Any bounce that leaves less than 0.95 of the speed stops the particle, so it comes to rest
    // instead of bouncing on.
    p.minimumBounce = 0.95f;
    p.dieWhenStopped = 0;
    for (int j = 0; j < 6; ++j) {
        // Keys then lie 0.6 seconds apart. After the first frame the age is 0.02, close to the red
        // key 0; after 51 frames it is 1.02, between keys 1 and 2, which are both green.
        p.lifetimeKeys[j] = 3.0f;
        p.jitterKeys[j] = Vector3();
        p.sizeKeys[j] = 0.4f;
        p.colourKeys[j] = j == 0 ? VantorEngine::Color(1, 0, 0, 1) : VantorEngine::Color(0, 1, 0, 1);
    }
    system->emitterPosition = Vector3(0.0f, 0.0f, 2.0f);
    system->emitting = 1;
    PlaceCamera(Vector3(0.0f, -10.0f, 0.5f), 3.14159265f / 2.0f); // looking along +y, +z up

    Frame(0.02f);
    ASSERT_EQ(1u, system->liveCount);
    // Copied, not referenced, because the sprite moves on and the old place is looked at again
    // further down.
    const Vector3 early = system->batch->sprites[system->particles[0].spriteIndex].position;
    EXPECT_GT(early.z, 1.9f) << "just emitted";
    const Rgb seenEarly = Seen(early);
    // The bounds are loose because the colour has already begun to blend towards green: at age
    // 0.02 it is about 3 percent of the way.
    EXPECT_GT(seenEarly.r, 200) << "red at birth";
    EXPECT_LT(seenEarly.g, 60);
    EXPECT_TRUE(Near({0, 0, 0}, Seen(Vector3(0.0f, 0.0f, -1.0f)))) << "nothing on the floor yet";

    for (int i = 0; i < 50; ++i)
        Frame(0.02f);
    ASSERT_EQ(1u, system->liveCount);
    const Vector3 late = system->batch->sprites[system->particles[0].spriteIndex].position;
    // The floor at -1 plus the 0.001 by which a particle is kept above it.
    EXPECT_NEAR(-0.999f, late.z, 1e-4f) << "resting on the floor";
    EXPECT_TRUE(Near({0, 255, 0}, Seen(late))) << "green later in life";
    EXPECT_TRUE(Near({0, 0, 0}, Seen(early))) << "gone from where it started";

    // Hiding the batch freezes the system: no ageing, no drawing.
    const float age = system->particles[0].age;
    system->batch->model->flags &= ~VantorEngine::ModelFlags::Visible;
    Frame(0.02f);
    EXPECT_EQ(age, system->particles[0].age);
    EXPECT_TRUE(Near({0, 0, 0}, Seen(late)));
}

TEST_F(ParticleSceneTest, FilesLoadWithTheirParametersAndBadOnesGiveTheDefault)
{
    VantorEngine::ParticleFile good;
    good.particleCount = 7;
    good.parameters.duration = 2.0f;
    good.parameters.gravityOn = 1;
    good.emitterShape = 1;
    good.spawnMin = Vector3(-2.0f, -2.0f, -2.0f);
    good.spawnMax = Vector3(2.0f, 2.0f, 2.0f);
    InstallParticles("good.psf", good);
    // Each bad file differs from the good one in a single field, so the expected message can have
    // only one cause.
    VantorEngine::ParticleFile old = good;
    old.version = 202;
    InstallParticles("old.psf", old);
    VantorEngine::ParticleFile endless = good;
    endless.parameters.duration = 0.0f;
    InstallParticles("endless.psf", endless);
    VantorEngine::ParticleFile huge = good;
    huge.particleCount = 4000000;
    InstallParticles("huge.psf", huge);

    ParticleSystem* loaded = particles->LoadParticleSystem("good.psf");
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(7u, loaded->particleCount);
    EXPECT_EQ(7u, loaded->batch->spriteCount);
    EXPECT_EQ(2.0f, loaded->parameters.duration);
    EXPECT_EQ(1u, loaded->emitterShape);
    EXPECT_FALSE(loaded->spawnBox.worldMax != Vector3(2.0f, 2.0f, 2.0f));
    // A loaded system is ready but not running: no key has fired, and the caller has to switch
    // emission on.
    EXPECT_EQ(-1, loaded->lastKey);
    EXPECT_EQ(0, loaded->emitting);

    // Each names the file as it lies on disk.
    const std::string folder = "Error: Incorrect \"" + temp.Path() + "/install/data/particle systems/";
    struct Bad {
        const char* name;
        std::string error;
    } bad[] = {
        {"old.psf", folder + "old.psf\" format version, current is 204!"},
        {"endless.psf", folder + "endless.psf\" emission duration"},
        {"huge.psf", folder + "huge.psf\" particle count"},
        {"missing.psf", "Error: "},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        log.ClearFrameMessages();
        ParticleSystem* system = particles->LoadParticleSystem(b.name);
        // Loading does not return null for a bad or missing file; the caller gets the default
        // system and the log gets the reason.
        ASSERT_NE(nullptr, system);
        ExpectDefault(*system);
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find(b.error)) << errors[0];
    }

    // Reloading a system in place: the file's, then the default again.
    particles->ReloadParticleSystem(loaded, "old.psf");
    ExpectDefault(*loaded);
    particles->ReloadParticleSystem(loaded, "good.psf");
    EXPECT_EQ(7u, loaded->particleCount);
}

// A clone takes over the particle count and the parameters. Shape, position, path and the running
// state belong to the source and are set here to values that would show if they were copied.
TEST_F(ParticleSceneTest, ClonesCopyTheParametersIntoAFreshSystem)
{
    auto descriptor = PlainDescriptor();
    ParticleSystem* source = particles->CreateParticleSystem(12, *descriptor);
    source->parameters.gravity = 4.5f;
    source->parameters.speedSpreadKeys[3] = 0.25f;
    source->emitterShape = 1;
    source->emitterPosition = Vector3(3.0f, 3.0f, 3.0f);
    source->pathPoints.push_back(Vector3(1.0f, 1.0f, 1.0f));
    source->emitting = 1;
    source->looping = 1;

    ParticleSystem* clone = particles->CloneParticleSystem(source);
    EXPECT_EQ(12u, clone->particleCount);
    // The clone must have its own batch, or both systems would take sprites from one pool and
    // deleting one would take the batch from the other.
    EXPECT_NE(source->batch, clone->batch);
    EXPECT_EQ(12u, clone->batch->spriteCount);
    EXPECT_EQ(4.5f, clone->parameters.gravity);
    EXPECT_EQ(0.25f, clone->parameters.speedSpreadKeys[3]);
    EXPECT_EQ(0u, clone->emitterShape);
    EXPECT_FALSE(clone->emitterPosition != Vector3());
    EXPECT_TRUE(clone->pathPoints.empty());
    EXPECT_EQ(0, clone->emitting);
    EXPECT_EQ(0, clone->looping);
    EXPECT_EQ(cameras->defaultCamera, clone->batch->camera);

    // Deleting gives the slot back and the batch to the sprite manager.
    const size_t batches = sprites->batches.liveIndices.size();
    particles->DeleteParticleSystem(source);
    particles->DeleteParticleSystem(nullptr);
    // One batch fewer after both calls: the source's went, and deleting a null pointer changed
    // nothing.
    EXPECT_EQ(batches - 1, sprites->batches.liveIndices.size());
    ParticleSystem* next = particles->CreateParticleSystem(2, *descriptor);
    // The source was created first and held slot 0. The next system gets that slot and not a new
    // one behind the clone.
    EXPECT_EQ(next, particles->systems.slots[0]);
}

} // namespace
