// The state cache and the device-independent frame logic of the render
// system, on a render system that only counts what reaches its device.
#include "engine/render/RenderSystem.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/render/DisplayDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace VantorEngine;

namespace {

// Stands in for a real device: the base class's setters do their caching, and the Update overrides
// record which states got past it. The factory methods return null, so nothing can be drawn
// through this class. The stage argument of the per-stage updates is dropped, so both texture
// units add to one count under one name.
class CountingRenderSystem : public RenderSystem {
public:
    CountingRenderSystem(Config* config, Log* log) : RenderSystem(config, log, nullptr, nullptr) {}

    Camera* CreateCamera(bool) override { return nullptr; }
    VertexBuffer* CreateVertexBuffer(int32_t, int32_t, bool) override { return nullptr; }
    VertexBuffer* ConvertVertexBuffer(int32_t, const VertexBuffer*) override { return nullptr; }
    VertexBuffer* CloneVertexBuffer(const VertexBuffer*) override { return nullptr; }
    IndexBuffer* CreateIndexBuffer(uint32_t, bool) override { return nullptr; }
    IndexBuffer* CloneIndexBuffer(const IndexBuffer*) override { return nullptr; }
    Texture2D* CreateTexture(const std::string&, Image*, bool) override { return nullptr; }
    Light* CreateLight(uint32_t) override { return nullptr; }
    // Returns nothing, so it counts directly instead of going through Send, and naming it in
    // refused has no effect.
    void SetMaterial(const Color&, const Color&, const Color&, const Color&, float) override { ++calls["SetMaterial"]; }
    bool UpdateProjectionMatrix() override { return Send("Projection"); }
    bool UpdateViewMatrix() override { return Send("View"); }
    bool UpdateWorldMatrix() override { return Send("World"); }
    bool UpdateAmbientColor() override { return Send("Ambient"); }
    bool UpdateAlphaBlend() override { return Send("AlphaBlend"); }
    bool UpdateBlend() override { return Send("Blend"); }
    bool UpdateTexture(uint32_t) override { return Send("Texture"); }
    bool UpdateMaxTextureAnisotropy(uint32_t) override { return Send("Anisotropy"); }
    bool UpdateTextureFilter(uint32_t) override { return Send("Filter"); }
    bool UpdateTextureAdressU(uint32_t) override { return Send("AddressU"); }
    bool UpdateTextureAdressV(uint32_t) override { return Send("AddressV"); }
    bool UpdateTextureMatrix(uint32_t) override { return Send("TextureMatrix"); }
    bool UpdateCullMode() override { return Send("Cull"); }
    bool UpdateLighting() override { return Send("Lighting"); }
    bool UpdateNormalizeNormals() override { return Send("Normalize"); }
    bool UpdateZ() override { return Send("Z"); }
    bool UpdateZWrite() override { return Send("ZWrite"); }
    bool UpdateFarDepth() override { return Send("FarDepth"); }

    // Counts the call; false (refused) for the states named in refused.
    bool Send(const std::string& state)
    {
        // Counted before the refusal is looked up, so a refused update still shows as an attempt;
        // the refusal test relies on that.
        ++calls[state];
        return refused.count(state) == 0;
    }

    // Reading with [] adds a zero entry for a state that was never sent, so a whole-map comparison
    // has to come before such reads.
    std::map<std::string, int> calls;
    // Names must match the strings passed to Send exactly; a misspelt one would refuse nothing.
    std::set<std::string> refused;
};

// Gives each test a fresh render system with two texture units, its caches filled by InitStates
// and its counts at zero.
class StateCache : public ::testing::Test {
protected:
    StateCache()
        : log("", "state-cache", "State Cache", false, false),
          config("800x600x32", "state-cache", &log, nullptr, nullptr, "", false, false, false), system(&config, &log)
    {
        // Two units are what make each per-stage state count 2 when the defaults are sent.
        system.textureUnits = 2;
        system.InitStates();
        // Drops whatever InitStates sent, so the tests count only their own calls.
        system.calls.clear();
    }

    // Declaration order matters: config is built with the address of log, and system with the
    // addresses of both, so they are constructed in this order and destroyed in reverse.
    Log log;
    Config config;
    CountingRenderSystem system;
};

TEST_F(StateCache, DefaultsReachTheDeviceEvenWhenAlreadyCached)
{
    system.SetDefaultStates();
    // The whole map is compared, so an extra state fails as surely as a missing one. Projection is
    // absent because setting the defaults must not send it. The entries of 2 are the per-stage
    // states, one call for each unit.
    const std::map<std::string, int> expected = {
        {"SetMaterial", 1}, {"View", 1},          {"World", 1},      {"Ambient", 1},  {"AlphaBlend", 1},
        {"Blend", 1},       {"Texture", 2},       {"Anisotropy", 2}, {"Filter", 2},   {"AddressU", 2},
        {"AddressV", 2},    {"TextureMatrix", 2}, {"Cull", 1},       {"Lighting", 1}, {"Normalize", 1},
        {"Z", 1},           {"ZWrite", 1},        {"FarDepth", 1}};
    EXPECT_EQ(expected, system.calls);
    // Forced sending must be over once the defaults are out, or later repeated values would no
    // longer be held back by the cache.
    EXPECT_FALSE(system.force);
    EXPECT_EQ(1, system.stageFilter[1]);
    EXPECT_EQ(1, system.stageAddressU[0]);
    EXPECT_TRUE(system.depthWrite);
    EXPECT_FALSE(system.depthTest);
    EXPECT_FALSE(system.farDepth);
}

TEST_F(StateCache, OnlyChangesReachTheDevice)
{
    system.SetTextureFilter(2, 1);
    system.SetTextureFilter(2, 1);
    EXPECT_EQ(1, system.calls["Filter"]);
    // The filter is the first argument and the stage the second. Stage 1 already holds 2, but
    // stage 0 does not, so the same value goes out once more: the cache is kept per stage.
    system.SetTextureFilter(2, 0);
    EXPECT_EQ(2, system.calls["Filter"]);

    system.SetBlend(4, 5);
    system.SetBlend(4, 5);
    // Source and destination factors go out together in one update, so changing either is enough:
    // (4, 5) is sent, its repeat is not, and (4, 6) is sent, which makes 2.
    system.SetBlend(4, 6);
    EXPECT_EQ(2, system.calls["Blend"]);

    // Each value differs from what InitStates left, so the first pass sends it and the other two
    // passes send nothing.
    for (int i = 0; i < 3; ++i) {
        system.SetCullMode(2);
        system.SetDepthTest(true);
        system.SetLighting(true);
        system.SetAlphaBlending(true);
        system.SetNormalizeNormals(true);
        system.SetDepthWrite(false);
        system.SetFarDepth(true);
    }
    for (const char* state : {"Cull", "Z", "Lighting", "AlphaBlend", "Normalize", "ZWrite", "FarDepth"})
        EXPECT_EQ(1, system.calls[state]) << state;
}

// A value the device refuses is not cached: the cache keeps what the device
// really has, and the same value is offered again on the next call.
TEST_F(StateCache, ARefusedValueLeavesTheCacheAsItWas)
{
    struct Case {
        const char* state;
        std::function<void(CountingRenderSystem&, int)> set; // value 0 is taken, 1 refused
        std::function<bool(const CountingRenderSystem&)> holdsTaken;
    };
    // Each row pairs a setter with a check of the cached field that should still hold the value
    // for 0 after the value for 1 is refused. The stage comes last for the filter and the address
    // mode but first for the texture matrix. The state name has to be the one its Update override
    // passes to Send.
    const Case cases[] = {
        {"Blend", [](CountingRenderSystem& s, int v) { s.SetBlend(4, v ? 8 : 5); },
         [](const CountingRenderSystem& s) { return s.sourceBlend == 4 && s.destinationBlend == 5; }},
        {"Cull", [](CountingRenderSystem& s, int v) { s.SetCullMode(v ? 2 : 1); },
         [](const CountingRenderSystem& s) { return s.cullMode == 1; }},
        {"Filter", [](CountingRenderSystem& s, int v) { s.SetTextureFilter(v ? 2 : 0, 1); },
         [](const CountingRenderSystem& s) { return s.stageFilter[1] == 0; }},
        {"AddressV", [](CountingRenderSystem& s, int v) { s.SetTextureAdressV(v ? 0 : 1, 0); },
         [](const CountingRenderSystem& s) { return s.stageAddressV[0] == 1; }},
        {"TextureMatrix", [](CountingRenderSystem& s, int v) { s.SetTextureMatrix(0, 1, 1, v ? 0.5f : 0.25f, 0); },
         [](const CountingRenderSystem& s) { return s.stageTextureTransform[0][2] == 0.25f; }},
        {"ZWrite", [](CountingRenderSystem& s, int v) { s.SetDepthWrite(v == 0); },
         [](const CountingRenderSystem& s) { return s.depthWrite; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        system.refused.clear();
        system.calls.clear();
        c.set(system, 0);
        ASSERT_TRUE(c.holdsTaken(system));
        // Taken as a baseline rather than assumed to be 1, because value 0 may equal what the
        // cache already held and then nothing is sent.
        const int sent = system.calls[c.state];

        system.refused.insert(c.state);
        c.set(system, 1);
        // The second call shows that the refusal was not remembered as the current value: both
        // attempts reach the device, giving sent + 2.
        c.set(system, 1);
        EXPECT_TRUE(c.holdsTaken(system));
        EXPECT_EQ(sent + 2, system.calls[c.state]) << "the refused value is offered again";

        // With the refusal lifted, the same value is sent a third time and now cached, so the last
        // call adds nothing and the count stays at sent + 3.
        system.refused.clear();
        c.set(system, 1);
        EXPECT_FALSE(c.holdsTaken(system));
        c.set(system, 1);
        EXPECT_EQ(sent + 3, system.calls[c.state]);
    }
}

// The setters compare with a small tolerance. Differences up to 0.00009 are dropped here and one
// of 0.0002 is sent, so the limit lies between them. The starting values are the ones InitStates
// cached: unit texture scale with no offset, black ambient light and an identity world matrix.
TEST_F(StateCache, NearlyEqualValuesAreNotSentAgain)
{
    system.SetTextureMatrix(0, 1.00005f, 0.99995f, 0.00005f, -0.00005f);
    EXPECT_EQ(0, system.calls["TextureMatrix"]);
    system.SetTextureMatrix(0, 1.0f, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(1, system.calls["TextureMatrix"]);

    system.SetAmbientColor(Color(0.00005f, 0.0f, 0.00009f, 1.0f));
    EXPECT_EQ(0, system.calls["Ambient"]);
    system.SetAmbientColor(Color(0.0002f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(1, system.calls["Ambient"]);

    Matrix4 world;
    world.SetIdentity();
    world.m[3] = 0.00005f;
    system.SetWorldMatrix(world);
    EXPECT_EQ(0, system.calls["World"]);
    world.m[3] = 2.0f;
    system.SetWorldMatrix(world);
    EXPECT_EQ(1, system.calls["World"]);
}

// The setting, as the settings file or the console gives it, is kept from 1
// to 16 by the configuration; a device that offers less lowers it to its own
// largest (1 when it offers none), says so once, and that is the value saved.
TEST_F(StateCache, RefreshKeepsTheAnisotropyWithinTheDevice)
{
    struct Case {
        const char* setting;
        // deviceMax is what the device claims to offer; expected is what both the setting and each
        // stage must hold afterwards.
        int32_t deviceMax, expected;
        const char* said; // by the render system, when it lowers the setting
    } cases[] = {
        {"8", 0, 1, "\"r_texture_anisotropy\" 8 is more than the display device offers, 1 is used"},
        {"0", 4, 1, nullptr},
        {"16", 4, 4, "\"r_texture_anisotropy\" 16 is more than the display device offers, 4 is used"},
        {"99", 8, 8, "\"r_texture_anisotropy\" 16 is more than the display device offers, 8 is used"},
        {"2", 4, 2, nullptr},
        {"16", 16, 16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " on " << c.deviceMax);
        // Goes through the configuration's own range check first: "0" becomes 1 and so needs no
        // message, while "99" becomes 16, which is why that row's message names 16.
        config.SetValue("r_texture_anisotropy", c.setting);
        system.maxAnisotropy = c.deviceMax;
        // Cleared after the setting is stored, so that only messages from Refresh are counted.
        log.ClearFrameMessages();
        // The first refresh writes the lowered value back into the setting, so the second finds
        // nothing to lower and must stay silent.
        for (int frame = 0; frame < 2; ++frame)
            system.Refresh();
        EXPECT_EQ(c.expected, config.engineVariables.r_texture_anisotropy);
        EXPECT_EQ(c.expected, system.stageMaxAnisotropy[0]);
        EXPECT_EQ(c.expected, system.stageMaxAnisotropy[1]);
        const auto messages = log.FrameMessagesCopy();
        // Has to stop the test on a mismatch, because messages[0] is read next.
        ASSERT_EQ(messages.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_NE(messages[0].text.find(std::string("Console variable ") + c.said), std::string::npos)
                << messages[0].text;
        }
    }
    // With setting and device unchanged since the last row, another refresh must send no
    // anisotropy at all.
    const int sent = system.calls["Anisotropy"];
    system.Refresh();
    EXPECT_EQ(sent, system.calls["Anisotropy"]);
}

// A mip-mapped stage's filter depends on the anisotropy (anisotropic from 2
// on) and on r_use_mip_mapping; changed while the program runs, either sends
// that filter again at the next refresh, and only that one.
TEST_F(StateCache, RefreshSendsTheMipMappedFiltersAgainWhenTheirSwitchesChange)
{
    // As high as the largest value in the table, so Refresh does not lower any row's setting.
    system.maxAnisotropy = 8;
    system.SetTextureFilter(RenderSystem::FilterMipMapped, 0);
    system.SetTextureFilter(RenderSystem::FilterLinear, 1);
    // Settles the starting state before counting, so the first row, which changes nothing, can
    // expect 0.
    system.Refresh();
    struct Case {
        int32_t anisotropy;
        bool mipMapping;
        int sent;
    } cases[] = {{1, true, 0}, {4, true, 1}, {8, true, 0}, {8, false, 1}, {2, false, 0}, {1, false, 1}, {1, true, 1}};
    // Rows build on each other, so their order matters. Going from 1 to 4 crosses the threshold of
    // 2 and sends once; 4 to 8 stays above it and sends nothing; turning mip mapping off at 8
    // sends once; 8 to 2 is still anisotropic; 2 to 1 crosses back and sends once, and so does
    // turning mip mapping on again. A count of 2 would mean the linear stage was sent too.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anisotropy " << c.anisotropy << ", mip mapping " << c.mipMapping);
        config.engineVariables.r_texture_anisotropy = c.anisotropy;
        config.engineVariables.r_use_mip_mapping = c.mipMapping;
        const int before = system.calls["Filter"];
        system.Refresh();
        EXPECT_EQ(c.sent, system.calls["Filter"] - before);
    }
}

// The device list is built by hand, with 640 x 480 x 16 as the mode in use. A reset is asked for
// when the size, the colour depth or the fullscreen switch differs from it; the third and fourth
// rows change only the depth and only the switch.
TEST_F(StateCache, CheckVideoModeComparesWithTheModeInUse)
{
    DisplayDriver* driver = new DisplayDriver;
    DisplayDevice* device = new DisplayDevice;
    device->modes.push_back(new DeviceMode{640, 480, 16, nullptr});
    device->currentMode = device->modes[0];
    driver->devices.push_back(device);
    driver->currentDevice = device;
    system.deviceList.push_back(driver);
    system.currentDriver = driver;

    struct Case {
        const char* mode;
        bool fullscreen;
        bool reset;
    } cases[] = {
        {"640x480x16", false, false}, {"800x600", false, false}, // one "x": read as 640 x 480 x 16
        {"640x480x32", false, true},  {"640x480x16", true, true}, {"1024x768x16", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared for each row, so a reset asked for by an earlier one cannot carry over.
        system.resetNeeded = false;
        config.engineVariables.v_mode = c.mode;
        config.engineVariables.v_fullscreen = c.fullscreen;
        system.CheckVideoMode();
        EXPECT_EQ(c.reset, system.resetNeeded);
    }
}

TEST_F(StateCache, ResetClearsTheFlagsItIsGiven)
{
    system.ready = false;
    system.resetNeeded = true;
    system.texturesLost = true;
    // Restoring textures alone must leave a pending device reset pending.
    system.Reset(RenderSystem::ResetTextures);
    EXPECT_FALSE(system.texturesLost);
    EXPECT_TRUE(system.resetNeeded);
    // A device reset clears its own flag and also marks the system ready again, which the test had
    // switched off at the start.
    system.Reset(RenderSystem::ResetDevice);
    EXPECT_FALSE(system.resetNeeded);
    EXPECT_TRUE(system.ready);
}

} // namespace
