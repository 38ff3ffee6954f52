/*
 * Keeps the device-independent side of the render state cache: it sizes the per-stage vectors,
 * forces the defaults through the setters and brings the cache in line with the console variables
 * each frame. InitStates has to run before a stage is touched, because the vectors are empty until
 * then and the setters index them unchecked. CheckVideoMode only raises resetNeeded; a derived
 * class rebuilds the device and then calls Reset here to settle the flags.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Config.h"
#include "engine/core/EngineVariables.h"
#include "engine/core/Log.h"
#include "engine/core/Window.h"
#include "engine/render/DisplayDriver.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace VantorEngine {

RenderSystem::RenderSystem(Config* config, Log* log, MemoryManager* memoryManager, Window* window)
    : log(log), memoryManager(memoryManager), config(config), window(window), engineVariables(&config->engineVariables)
{
    projection.SetIdentity();
    view.SetIdentity();
    world.SetIdentity();
}

RenderSystem::~RenderSystem()
{
    for (DisplayDriver* driver : deviceList)
        delete driver;
    deviceList.clear();
}

void RenderSystem::Refresh()
{
    // The configuration keeps the setting from 1 to 16; a device that offers
    // less (none at all: 1) lowers it to its own largest, which is then the
    // value in use, said once and saved.
    int32_t& setting = engineVariables->r_texture_anisotropy;
    // A device that reports 0 counts as 1, so a setting of 8 becomes 1 there, and 4 on a device
    // that offers 4.
    const int32_t deviceLargest = std::max(maxAnisotropy, 1);
    if (setting > deviceLargest) {
        if (log)
            log->Warning("Console variable \"r_texture_anisotropy\" " + std::to_string(setting) +
                         " is more than the display device offers, " + std::to_string(deviceLargest) + " is used");
        setting = deviceLargest;
    }
    const int32_t anisotropy = setting;
    for (uint32_t stage = 0; stage < stageMaxAnisotropy.size(); ++stage)
        SetMaxTextureAnisotropy(anisotropy, stage);
    // A mip-mapped stage's filter depends on both switches, and the cache
    // sends it only when the stage's filter changes.
    const uint32_t choice = (anisotropy >= 2 ? 1u : 0u) | (engineVariables->r_use_mip_mapping ? 2u : 0u);
    // Bit 0 stands for anisotropy and bit 1 for mip mapping: a setting of 4 with mip mapping on
    // gives 3. The starting value ~0u equals none of the four choices, so the first call goes on.
    if (choice == mipMappedFilterChoice)
        return;
    mipMappedFilterChoice = choice;
    for (uint32_t stage = 0; stage < stageFilter.size(); ++stage)
        if (stageFilter[stage] == FilterMipMapped)
            UpdateTextureFilter(stage);
}

void RenderSystem::CheckVideoMode()
{
    int32_t width = 0, height = 0, bits = 0;
    ParseVideoMode(engineVariables->v_mode, &width, &height, &bits);
    const DisplayDevice* device = currentDriver ? currentDriver->currentDevice : nullptr;
    // With no device or no mode in use there is nothing to compare, and that counts as a
    // difference.
    if (!device || !device->currentMode) {
        resetNeeded = true;
        return;
    }
    const DeviceMode* mode = device->currentMode;
    if (device->fullScreen != engineVariables->v_fullscreen || int64_t(mode->width) != width ||
        int64_t(mode->height) != height || int64_t(mode->bits) != bits)
        resetNeeded = true;
}

void RenderSystem::Reset(uint32_t flags)
{
    if (flags & ResetDevice) {
        resetNeeded = false;
        ready = true;
    }
    if (flags & ResetTextures)
        texturesLost = false;
}

void RenderSystem::DestroyTexture(Texture2D* texture)
{
    if (!texture)
        return;
    // One texture may be set on several stages, so every entry that holds it is nulled.
    std::replace(stageTexture.begin(), stageTexture.end(), texture, static_cast<Texture2D*>(nullptr));
    delete texture;
}

void RenderSystem::InitStates()
{
    // These values stand only until SetDefaultStates sends its own; an entry keeps its value from
    // here if the device refuses the default.
    stageTexture.assign(textureUnits, nullptr);
    stageMaxAnisotropy.assign(textureUnits, 0);
    stageFilter.assign(textureUnits, FilterPoint);
    stageAddressU.assign(textureUnits, AddressClamp);
    stageAddressV.assign(textureUnits, AddressClamp);
    stageTextureTransform.assign(textureUnits, {0.0f, 0.0f, 0.0f, 0.0f});
    ready = true;
    SetDefaultStates();
}

void RenderSystem::SetDefaultStates()
{
    SetMaterial(Color(0.6f, 0.6f, 0.6f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f),
                Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    // A device just made has received none of the cached states, so comparing with the cache would
    // wrongly skip values that happen to be equal. SetMaterial above is not cached and needs no
    // forcing.
    force = true;
    Matrix4 identity;
    identity.SetIdentity();
    SetViewMatrix(identity);
    SetWorldMatrix(identity);
    SetAmbientColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    SetAlphaBlending(false);
    SetBlend(0, 0);
    for (uint32_t stage = 0; stage < stageTexture.size(); ++stage) {
        SetTexture(nullptr, stage);
        SetMaxTextureAnisotropy(1, stage);
        SetTextureFilter(FilterLinear, stage);
        SetTextureAdressU(AddressWrap, stage);
        SetTextureAdressV(AddressWrap, stage);
        SetTextureMatrix(stage, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    SetCullMode(CullNone);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetDepthTest(false);
    SetDepthWrite(true);
    SetFarDepth(false);
    force = false;
}

} // namespace VantorEngine
