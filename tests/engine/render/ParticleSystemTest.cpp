// The particle arithmetic on a batch that holds only its sprite records: the
// system steps with a frame time of the test's choice and the sprites are
// read back as the batch would draw them.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using VantorEngine::ParticleParameters;
using VantorEngine::ParticleSystem;
using VantorEngine::Vector3;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system of `count` particles with no jitter, no spreads and long
    // lives, on a batch of as many sprites.
    void Make(uint32_t count)
    {
        VantorEngine::RandomSeed = 12345;
        batch.CreateSprites(count);
        system.batch = &batch;
        system.released = false;
        system.parameters = ParticleParameters();
        for (int j = 0; j < 6; ++j) {
            system.parameters.jitterKeys[j] = Vector3();
            system.parameters.lifetimeKeys[j] = 100.0f;
        }
        system.CreateParticles(count);
    }

    void Start(bool looping)
    {
        system.emitting = 1;
        system.looping = looping ? 1 : 0;
    }

    // The live particles after each of `steps` steps of dt.
    std::vector<uint32_t> Run(int steps, float dt)
    {
        std::vector<uint32_t> live;
        for (int i = 0; i < steps; ++i) {
            system.Step(dt);
            live.push_back(system.liveCount);
        }
        return live;
    }

    const VantorEngine::Sprite& SpriteOf(uint32_t particle) const
    {
        return batch.sprites[system.particles[particle].spriteIndex];
    }

    VantorEngine::SpriteBatch batch;
    ParticleSystem system;
};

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
    EXPECT_NEAR(20.0, live.back(), 1.0);
}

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
    EXPECT_EQ(-1, system.lastKey);
    EXPECT_EQ(0.0f, system.emissionClock);
    const uint32_t emitted = system.liveCount;
    EXPECT_GT(emitted, 5u);
    EXPECT_EQ(emitted, system.peakLiveCount);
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
    system.emitterPosition = Vector3(2.0f, 3.0f, 4.0f);
    Start(false);
    system.Step(0.1f);
    ASSERT_EQ(1u, system.liveCount);
    EXPECT_EQ(0u, system.particles[0].free) << "particle 0 is emitted first";
    EXPECT_NEAR(12.0f, SpriteOf(0).position.x, 1e-3f);
    system.Step(0.1f);
    EXPECT_NEAR(22.0f, SpriteOf(0).position.x, 1e-3f);
    EXPECT_NEAR(3.0f, SpriteOf(0).position.y, 1e-4f);
    EXPECT_NEAR(4.0f, SpriteOf(0).position.z, 1e-4f);
}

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
    for (int i = 0; i < 2000 && stoppedAt < 0; ++i) {
        const float before = system.particles[0].speedFactor;
        system.Step(0.01f);
        const float after = system.particles[0].speedFactor;
        if (after != before)
            factors.push_back(after);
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
    system.emitting = 0;
    system.Step(0.4f); // age 0.5: x = 2.5, halfway between keys 2 and 3
    ASSERT_EQ(1u, system.liveCount);
    EXPECT_NEAR(0.5f, SpriteOf(0).colour.w, 1e-5f);
    EXPECT_NEAR(1.5f, SpriteOf(0).size, 1e-5f);
    EXPECT_NEAR(0.5f, SpriteOf(0).colour.y, 1e-5f);
}

TEST_F(ParticleSystemTest, StartPointsOfBoxAndPath)
{
    Make(40);
    system.parameters.smoothEmission = 0;
    system.parameters.emissionKeys[0] = 20.0f;
    for (float& speed : system.parameters.speedKeys)
        speed = 0.0f;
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
    system.lastKey = -1;
    Start(false);
    system.Step(0.01f);
    ASSERT_EQ(20u, system.liveCount);
    for (uint32_t i = 0; i < 40; ++i) {
        if (system.particles[i].free)
            continue;
        const Vector3 at = SpriteOf(i).position;
        EXPECT_TRUE(at.x >= 4.0f && at.x < 6.0f && at.y >= 3.0f && at.y < 7.0f && at.z >= 2.0f && at.z < 8.0f)
            << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST_F(ParticleSystemTest, AFullPoolDropsWhatDoesNotFitAndKillAllEmptiesIt)
{
    Make(10);
    system.parameters.smoothEmission = 0;
    system.parameters.emissionKeys[0] = 25.0f;
    system.parameters.emissionKeys[1] = 1e30f; // an absurd burst is only what fits
    Start(true);
    system.Step(0.1f);
    EXPECT_EQ(10u, system.liveCount);
    EXPECT_TRUE(batch.freeSprites.empty());
    EXPECT_EQ(VantorEngine::SpriteBatch::NoSprite, batch.AddSprite(Vector3(), 1.0f, VantorEngine::Color(1, 1, 1, 1)));
    Run(5, 0.1f);
    EXPECT_EQ(10u, system.liveCount);
    system.KillAll();
    EXPECT_EQ(0u, system.liveCount);
    EXPECT_EQ(10u, batch.freeSprites.size());
    EXPECT_EQ(10u, system.freeParticles.size());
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
        EXPECT_GE(system.emissionClock, 0.0f);
        EXPECT_LE(system.emissionClock, 1e-29f);
        EXPECT_EQ(duration > 0.0f ? 1 : 0, system.emitting) << "a cycle of no length ends emission";
    }
}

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
    EXPECT_EQ(3.0f, batch.sprites[0].position.x) << "the full batch took nothing";

    batch.sprites[2].free = 1;
    batch.freeSprites.push_back(2);
    EXPECT_EQ(2u, batch.AddSprite(Vector3(), 1.0f, white));
}

} // namespace
