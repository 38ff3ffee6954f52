/*
 * Checks how a Lighting turns a level's lighting file into lights held by the engine's light
 * manager, an ambient colour and a shadow direction. Most tests fill a LightingRecord, let
 * SceneryTextWriter turn it into text, store that below data/lighting and construct a Lighting
 * from the bare file name; the damaged files are short literals or a cut copy. The file has to be
 * in place first, because the constructor reads it and throws Error when it is damaged. Results
 * are read from the Lighting and from the shared light manager, whose count reveals a light left
 * behind.
 */
#include "game/scenery/Lighting.h"

#include "engine/core/Error.h"
#include "engine/core/LogMessage.h"
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

using namespace Corvalid;
using namespace VantorEngine;
using ContentKit::LightingLight;
using ContentKit::LightingRecord;
using ContentKit::SceneryTextWriter;

namespace {

class LightingTest : public SceneryTest::SceneryFixture {
protected:
    // Lighting is given the bare name, so the folder prefix here has to match the one it reads
    // from.
    void WriteLighting(const std::string& name, const std::string& text) { WriteData("data/lighting/" + name, text); }

    // Counts what the engine holds rather than what a Lighting lists, so it still works after that
    // Lighting is gone.
    int LiveLights() const
    {
        int count = 0;
        engine->lightManager->lights.ForEach([&](Light*) { ++count; });
        return count;
    }

    // Only the position is set; colours and attenuation keep the defaults of LightingLight.
    static LightingLight At(float x, float y, float z)
    {
        LightingLight light;
        light.position = Vector3(x, y, z);
        return light;
    }
};

TEST_F(LightingTest, WrittenFileGivesTheAmbientColourAndEveryPointLight)
{
    LightingRecord record;
    record.ambient = {255, 128, 0};
    // The offset 3, 4 has length 5, so the shadow direction expected below is -3/5, -4/5. The file
    // holds colours as 0 to 255 and the engine as 0 to 1: 128 becomes 0.50196 and 51 becomes 0.2.
    LightingLight warm = At(3, 4, 50);
    warm.ambient = {10, 20, 30};
    warm.diffuse = {255, 230, 180};
    warm.specular = {51, 102, 204};
    warm.attenuation = {0.75f, 0.01f, 0.0002f};
    record.lights = {warm, At(-40, 10, 60)};
    WriteLighting("level.txt", SceneryTextWriter::BuildLighting(record));

    Lighting lighting(engine.get(), "level.txt");

    const Color& ambient = engine->lightManager->ambientColor;
    EXPECT_NEAR(ambient.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ambient.y, 0.50196f, 1e-5f);
    EXPECT_NEAR(ambient.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ambient.w, 1.0f);
    ASSERT_EQ(lighting.GetLights().size(), 2u);
    const Light& first = *lighting.GetLights()[0];
    EXPECT_EQ(first.type, Light::Point);
    EXPECT_TRUE(first.enabled);
    EXPECT_FLOAT_EQ(first.position.z, 50.0f);
    EXPECT_NEAR(first.ambient.z, 30.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(first.diffuse.y, 230.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(first.specular.x, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(first.specular.w, 1.0f);
    EXPECT_FLOAT_EQ(first.attenuation0, 0.75f);
    EXPECT_FLOAT_EQ(first.attenuation1, 0.01f);
    EXPECT_FLOAT_EQ(first.attenuation2, 0.0002f);
    EXPECT_FLOAT_EQ(lighting.GetLights()[1]->position.x, -40.0f);
    // Shadows are pushed away from the first light.
    EXPECT_NEAR(lighting.GetShadowDirection().x, -0.6f, 1e-6f);
    EXPECT_NEAR(lighting.GetShadowDirection().y, -0.8f, 1e-6f);
}

TEST_F(LightingTest, ShadowDirectionFollowsTheFirstLight)
{
    struct Case {
        std::vector<LightingLight> lights;
        Vector2 direction;
    };
    const Case cases[] = {
        {{}, Vector2(1.0f, -1.0f)},                    // no light: not scaled to length 1
        {{At(0, 0, 80)}, Vector2(0.0f, 0.0f)},         // straight above: left unscaled
        {{At(-10, 0, 5), At(3, 4, 1)}, Vector2(1, 0)}, // only the first light counts
    };
    for (const Case& c : cases) {
        LightingRecord record;
        record.lights = c.lights;
        WriteLighting("case.txt", SceneryTextWriter::BuildLighting(record));
        Lighting lighting(engine.get(), "case.txt");
        EXPECT_NEAR(lighting.GetShadowDirection().x, c.direction.x, 1e-6f) << c.lights.size();
        EXPECT_NEAR(lighting.GetShadowDirection().y, c.direction.y, 1e-6f) << c.lights.size();
        // The second light of the last case is loaded like the first, although it has no say in
        // the direction.
        EXPECT_EQ(lighting.GetLights().size(), c.lights.size());
    }
}

TEST_F(LightingTest, DeletingTheLightingDestroysItsLights)
{
    LightingRecord record;
    record.lights = {At(1, 2, 3), At(4, 5, 6)};
    WriteLighting("two.txt", SceneryTextWriter::BuildLighting(record));
    {
        // The inner scope ends the Lighting before the second count. Finding exactly 2 here also
        // shows that the engine brings no lights of its own.
        Lighting lighting(engine.get(), "two.txt");
        EXPECT_EQ(LiveLights(), 2);
    }
    EXPECT_EQ(LiveLights(), 0);
}

// A damaged file fails the level with an empty Error, the reason logged, and
// no light of it left behind.
TEST_F(LightingTest, DamagedFilesFailTheLevelWithTheReasonLogged)
{
    LightingRecord record;
    record.lights = {At(1, 2, 30), At(4, 5, 60)};
    const std::string whole = SceneryTextWriter::BuildLighting(record);
    // The default light ends in a zero, so removing this tail takes away exactly one number. The
    // assertion stops the test if the writer's ending changes, since the cut case would then
    // damage something else.
    const std::string lastNumber = " 0\r\n";
    ASSERT_EQ(whole.substr(whole.size() - lastNumber.size()), lastNumber);

    struct Case {
        const char* name;
        std::string text; // empty: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing.txt", "", "missing.txt"},
        {"cut.txt", whole.substr(0, whole.size() - lastNumber.size()), "ends too early"},
        {"ambient-only.txt", "10 20", "ends too early"},
        {"negative.txt", "0 0 0 -3", "has -3 lights"},
        {"huge.txt", "0 0 0 2000000000 1 2 3", "has 2000000000 lights"},
        {"count-beyond-content.txt", "0 0 0 5 1 2 3 0 0 0 255 255 255 0 0 0 1 0 0", "ends too early"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty())
            WriteLighting(c.name, c.text);
        try {
            Lighting lighting(engine.get(), c.name);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.message, "") << c.name;
        }
        EXPECT_TRUE(Logged(c.logged)) << c.name;
        // A constructor that throws never gets its destructor run, so lights made before the
        // damage was found must be released on the way out.
        EXPECT_EQ(LiveLights(), 0) << c.name;
    }
}

TEST_F(LightingTest, LightsBeyondTheDeviceAreLeftOutWithOneWarning)
{
    // The limit is taken from the device, not fixed: with 8 lights the file gets 11, at x = 1 to
    // 11, and 8 must remain.
    const int deviceLights = static_cast<int>(engine->renderSystem->device->MaxLights());
    ASSERT_GT(deviceLights, 0);
    LightingRecord record;
    for (int i = 0; i < deviceLights + 3; ++i)
        record.lights.push_back(At(float(i + 1), 0, 40));
    WriteLighting("many.txt", SceneryTextWriter::BuildLighting(record));

    Lighting lighting(engine.get(), "many.txt");
    EXPECT_EQ(static_cast<int>(lighting.GetLights().size()), deviceLights);
    EXPECT_TRUE(Logged("the device shows " + std::to_string(deviceLights)));
    // Every light the device holds is sent without an error.
    engine->log->ClearFrameMessages();
    // Messages from loading were cleared just before, so an error found below comes from sending
    // the lights.
    engine->lightManager->Update();
    for (const auto& message : engine->log->FrameMessagesCopy())
        EXPECT_NE(message.type, LogMessageType::Error) << message.text;
}

} // namespace
