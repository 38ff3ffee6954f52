/*
 * Carries the cached render states, the draws and the frames to a Direct3D platform device, and
 * creates, recovers and rebuilds that device. Construction goes from device list to device to
 * states, each step using what the one before filled in. Refresh checks access to the display,
 * BeginScene and EndScene enclose the draws, and SwapBuffers presents; failed device calls are
 * mostly logged through CheckResult and do not stop the frame. When recovery fails, Refresh raises
 * resetNeeded and texturesLost, and Reset then remakes the device and the texture surfaces. While
 * device is null, drawing and state calls return early.
 */
#include "engine/render/RenderSystem_D3D7.h"

#include "engine/core/Config.h"
#include "engine/core/EngineVariables.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Window.h"
#include "engine/render/Camera_D3D7.h"
#include "engine/render/DeviceList.h"
#include "engine/render/DeviceResultMessage.h"
#include "engine/render/DisplayDriver.h"
#include "engine/render/IndexBuffer_D3D7.h"
#include "engine/render/Light_D3D7.h"
#include "engine/render/Texture2D_D3D7.h"
#include "engine/render/VertexBuffer_D3D7.h"

#include "platform/graphics/GraphicsDriverList.h"
#include "platform/signal/StopPoint.h"

#include <algorithm>
#include <cstring>

namespace VantorEngine {

const char* const RenderSystem_D3D7::Separator = "........................................................";

namespace {

const char* const NoDevicesMessage = "RenderSystem_D3D7: Failed to find any compatible Direct3D devices";

// A failed step of the device creation; its text is logged.
struct CreationError {
    std::string text;
};

platform::DeviceColor ToDevice(const Color& color)
{
    return {color.x, color.y, color.z, color.w};
}

// Each channel 1.0 or more is 255, 0 or less is 0, otherwise x * 255 + 0.5;
// alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
uint32_t PackArgb(const Color& color)
{
    // The default background (0, 0, 0, 1) packs to 0xFF000000: alpha 1.0 fills the top byte with
    // 255 and the three colour channels stay 0.
    return platform::PackColor(ToDevice(color));
}

// Translates the engine's blend numbering for the device. SetBlend(0, 0) from the default states
// therefore means One and One, and Zero is reached only by a number outside 0 to 10, such as 11.
platform::BlendFactor ToDeviceBlend(uint32_t factor)
{
    using platform::BlendFactor;
    switch (factor) {
    case 0: // 0 means "one", not "zero": the default of a shader's description
    case 1:
        return BlendFactor::One;
    case 2:
        return BlendFactor::DestinationColor;
    case 3:
        return BlendFactor::InverseDestinationColor;
    case 4:
        return BlendFactor::SourceAlpha;
    case 5:
        return BlendFactor::InverseSourceAlpha;
    case 6:
        return BlendFactor::DestinationAlpha;
    case 7:
        return BlendFactor::InverseDestinationAlpha;
    case 8:
        return BlendFactor::SourceAlphaSaturate;
    case 9:
        return BlendFactor::SourceColor;
    case 10:
        return BlendFactor::InverseSourceColor;
    default:
        return BlendFactor::Zero;
    }
}

} // namespace

// InitStates is called here and not in the base constructor, where its virtual calls would still
// meet the pure virtual Update operations. It must follow CreateDevice, which sets the
// textureUnits that the per-stage caches are sized from.
RenderSystem_D3D7::RenderSystem_D3D7(Config* config, Log* log, MemoryManager* memoryManager, Window* window)
    : RenderSystem(config, log, memoryManager, window)
{
    log->Message("\nInitialization of Direct3D subsystem...");
    BuildDeviceList();
    CreateDevice(true);
    InitStates();
    log->Message(" ");
}

RenderSystem_D3D7::~RenderSystem_D3D7()
{
    // The device goes first, while the display drivers still exist; the base destructor deletes
    // those afterwards. Clearing textureList only forgets the pointers, because the textures
    // belong to the callers of CreateTexture.
    log->Message("\nDirect3D Subsystem destroying:");
    ReleaseDevice();
    textureList.clear();
}

DisplayDevice* RenderSystem_D3D7::CurrentDevice() const
{
    return currentDriver ? currentDriver->currentDevice : nullptr;
}

// ---------------------------------------------------------------------------
// Device list and video-mode choice

void RenderSystem_D3D7::BuildDeviceList()
{
    log->Message("...Building device list...");
    DeviceList::Build(platform::GraphicsDriverList::Enumerate(), deviceList);
    if (deviceList.empty() || deviceList.front()->devices.empty())
        log->Fatal(NoDevicesMessage);
}

void RenderSystem_D3D7::ChooseDevice(bool softwareOnly)
{
    const DeviceList::DeviceChoice chosen = DeviceList::ChooseDevice(deviceList, softwareOnly);
    if (!chosen.device)
        log->Fatal(NoDevicesMessage);
    // The choice is kept in two places, the driver here and the device inside it. CurrentDevice
    // reads both, so they are set together.
    currentDriver = chosen.driver;
    currentDriver->currentDevice = chosen.device;
}

void RenderSystem_D3D7::SelectVideoMode()
{
    EngineVariables& variables = *engineVariables;
    // CurrentDevice is null until ChooseDevice has run. CreateDevice keeps that order, so the
    // driver and the device are dereferenced here without a test.
    DisplayDevice* device = CurrentDevice();
    const DeviceList::ModeChoice choice = DeviceList::SelectVideoMode(
        *currentDriver, *device, variables.v_mode, variables.v_fullscreen, config->GetDefaultString("v_mode"));
    // Said as a bad setting is; the mode used replaces it in the settings
    // file at the next save, so the next start says nothing.
    if (choice.requestedMissing && choice.mode)
        log->Warning("Console variable \"v_mode\" " + variables.v_mode.substr(0, 32) +
                     " is not a mode of the display, " + choice.videoMode + " is used");
    // Written back so that CheckVideoMode, which compares v_mode with the mode in use, finds them
    // equal the next time.
    variables.v_mode = choice.videoMode;
    variables.v_fullscreen = choice.fullScreen;
    if (!choice.mode)
        log->Fatal("RenderSystem_D3D7: Failed to find compatible video mode");
    device->currentMode = choice.mode;
    // A window that sits inside a parent window is not made full screen, whatever the setting
    // says.
    device->fullScreen = variables.v_fullscreen && !(window && window->parentWindow != 0);
}

// ---------------------------------------------------------------------------
// Creation and release

void RenderSystem_D3D7::CreateDevice(bool logCapabilities)
{
    // During a reset the driver is already set, so the device chosen earlier is kept and only made
    // anew.
    if (!currentDriver)
        ChooseDevice(false);
    if (CreateSurfaces(logCapabilities))
        return;
    // A window another program destroyed takes no device, and the program
    // ends at its close: no failure, and no other device tried.
    if (WindowGone()) {
        log->Message("......The window is gone: no device is made");
        return;
    }
    // The software device is the last resort, so its failure is fatal; a hardware device that
    // failed goes on to the fallback below.
    if (!CurrentDevice()->hardware)
        log->Fatal("RenderSystem_D3D7: Failed to create Direct3D device");
    log->Warning("......RenderSystem_D3D7: Switching to the software rasterizer");
    // The device chosen now is a software one. If creating it fails as well, the repeated
    // CreateDevice ends at the fatal test above and does not fall back again.
    ChooseDevice(true);
    // Another device: its capabilities are logged even during a reset.
    CreateDevice(true);
}

bool RenderSystem_D3D7::CreateSurfaces(bool logCapabilities)
{
    // No error is logged for this false: CreateDevice asks WindowGone once more to tell this case
    // from a real failure.
    if (WindowGone())
        return false;
    // Must come first: it fills in currentMode, which is dereferenced just below, and decides
    // fullScreen.
    SelectVideoMode();
    DisplayDevice* current = CurrentDevice();
    const DeviceMode& mode = *current->currentMode;
    const bool fullScreen = current->fullScreen;
    // Each step that fails throws CreationError to the one handler at the end, which releases what
    // was made so far and logs the text. Exceptions of other types pass through.
    try {
        // The display object, its cooperation with the window and the screen
        // buffers all come with the platform device, created below.
        log->Message("...Creating DirectDraw...");
        log->Message("......Setting cooperative level...");
        // A desktop with 8 bits per pixel or fewer is refused before the window is changed, for
        // windowed and full-screen use alike.
        if (currentDriver->desktop.bits <= 8)
            throw CreationError{"Invalid DirectDraw display mode"};
        log->Message("......Creating screen buffers...");
        // The window is set up for the mode before the device is created on its handle. Without a
        // window this step drops out and the device is created without a handle.
        if (window)
            window->SetFullScreen(int(currentDriver->desktop.width), int(currentDriver->desktop.height), fullScreen,
                                  int(mode.width), int(mode.height));
        log->Message("...Creating Direct3D...");
        log->Message("...Creating Direct3D device...");
        const platform::DisplayMode displayMode{mode.width, mode.height, mode.bits};
        platform::GraphicsResult created =
            window && window->handle
                ? platform::GraphicsDevice::Create(*window->handle, current->info, displayMode, fullScreen, device)
                : platform::GraphicsDevice::Create(current->info, displayMode, fullScreen, device);
        // The device is handed back through the last argument, so a result that reports success
        // but leaves it empty also counts as a failure.
        if (platform::Failed(created) || !device)
            throw CreationError{"Failed to create Direct3D device"};

        log->Message("......Setting viewport...");
        // The viewport covers the whole mode with the depth range 0 to 1, the same range
        // UpdateFarDepth restores when far depth is switched off.
        if (platform::Failed(device->SetViewport(0, 0, mode.width, mode.height, 0.0f, 1.0f)))
            throw CreationError{"Failed to set viewport"};

        log->Message("......Creating Z Buffer...");
        if (current->info.needsDepthBuffer && platform::Failed(device->CheckDepthBuffer()))
            throw CreationError{"Failed to create Z Buffer"};

        // Capped at the number of stages the platform layer takes: the stage caches and loops are
        // built on this count, and a device reporting more would lead them past that limit.
        textureUnits = std::min(device->TextureUnits(), platform::GraphicsDevice::MaxStages);
        maxTextureWidth = device->MaxTextureWidth();
        maxTextureHeight = device->MaxTextureHeight();
        maxAnisotropy = int32_t(device->MaxAnisotropy());
        if (logCapabilities) {
            log->Message(Separator);
            log->Message("......Capabilities:");
            log->Message(".........Maximal texture units: " + std::to_string(textureUnits));
            log->Message(".........Maximal texture size: " + std::to_string(maxTextureWidth) + "x" +
                         std::to_string(maxTextureHeight));
            log->Message(".........Maximal texture anisotropy: " + std::to_string(maxAnisotropy));
        }
        return true;
    } catch (const CreationError& error) {
        // The device may exist already, for instance when only the viewport failed. Dropping it
        // leaves device null, the state the other methods test for.
        ReleaseDevice();
        log->Error("RenderSystem_D3D7: " + error.text);
        return false;
    }
}

bool RenderSystem_D3D7::WindowGone()
{
    // Without a window there is none to lose, so the answer is false and creation goes ahead.
    return window && window->Gone();
}

void RenderSystem_D3D7::ReleaseDevice()
{
    // The platform device owns its surfaces, its context and its display
    // object; releasing it releases them all, and nothing else holds them.
    log->Message("...Releasing device...");
    // The pointer may be null already, after a creation that failed early; the reset then has
    // nothing to release and the steps are logged all the same.
    device.reset();
    log->Message("...Releasing surfaces...");
    log->Message("...Releasing Direct3D...");
    log->Message("...Releasing DirectDraw...");
}

// ---------------------------------------------------------------------------
// Frame

bool RenderSystem_D3D7::CheckResult(const std::string& context, platform::GraphicsResult result)
{
    // Turns a device result into the bool the state cache works with: false from an Update
    // operation makes the setter put the previous value back. Both the context and the message
    // reach the log, and a code without a known text is given by its number.
    if (!platform::Failed(result))
        return true;
    const int32_t code = platform::Code(result);
    const char* text = DeviceResultMessage(code);
    const std::string message = text ? std::string(text) : "Unknown error (Code: " + std::to_string(code) + ")";
    log->Error("Direct3D Subsystem (" + context + "): " + message);
    return false;
}

void RenderSystem_D3D7::Refresh()
{
    // Runs even without a device, since it also corrects the anisotropy setting and the cached
    // values.
    RenderSystem::Refresh();
    if (!device)
        return;
    const platform::GraphicsResult level = device->CheckDisplayAccess();
    const DisplayDevice* current = CurrentDevice();
    const bool windowed = !(current && current->fullScreen);
    if (platform::Failed(level)) {
        // While ready is false SwapBuffers presents nothing, and the first Refresh that finds
        // access restored takes the recovery branch below.
        ready = false;
        // Waiting does not cure a window whose display mode has changed, so a reset is asked for
        // at once. After any other failure nothing more is done until a later Refresh finds access
        // again.
        if (windowed && level == platform::GraphicsResult::WrongMode) {
            texturesLost = true;
            resetNeeded = true;
        }
    } else if (!ready) {
        // Recovering the existing device is tried before a rebuild; only when it fails are the
        // textures counted as lost and a full reset requested.
        const platform::GraphicsResult restored = device->RecoverAfterLoss();
        CheckResult("RenderSystem_D3D7::Refresh", restored);
        if (!platform::Failed(restored)) {
            ready = true;
        } else {
            texturesLost = true;
            resetNeeded = true;
        }
    }
}

void RenderSystem_D3D7::BeginScene()
{
    if (!device)
        return;
    // With no flags the clear is left out. The mask 7 keeps the three ClearFlag bits (1 + 2 + 4),
    // so the default of target and depth goes through as 3. Depth is cleared to 1.0, the far end
    // of the range, and stencil to 0.
    if (clearFlags != 0)
        CheckResult("RenderSystem_D3D7::BeginScene",
                    device->Clear(clearFlags & 7u, PackArgb(backgroundColor), 1.0f, 0));
    platform::GraphicsResult result = device->BeginFrame();
    // Lost surfaces get one recovery and one more try. The outcome of that second try is what the
    // last line logs, whether or not the recovery worked.
    if (result == platform::GraphicsResult::SurfaceLost) {
        CheckResult("RenderSystem_D3D7::BeginScene", device->RecoverAfterLoss());
        result = device->BeginFrame();
    }
    CheckResult("RenderSystem_D3D7::BeginScene", result);
}

void RenderSystem_D3D7::EndScene()
{
    if (!device)
        return;
    platform::GraphicsResult result = device->EndFrame();
    // The frame is not ended a second time after a recovery; the result of the recovery stands in
    // for that of the frame.
    if (result == platform::GraphicsResult::SurfaceLost)
        result = device->RecoverAfterLoss();
    CheckResult("RenderSystem_D3D7::EndScene", result);
}

void RenderSystem_D3D7::SwapBuffers()
{
    // Returning here also leaves refilledTextures as it is, so the textures keep their levels
    // until a frame has been handed to the device.
    if (!ready || !device)
        return;
    // Full screen flips without waiting for the blank when v_vsync is off; a
    // window waits for the blank when it is on: both are one present here.
    const platform::GraphicsResult result = device->Present(engineVariables->v_vsync);
    if (result == platform::GraphicsResult::SurfaceLost)
        CheckResult("RenderSystem_D3D7::SwapBuffers", device->RecoverAfterLoss());
    // The device holds what they uploaded; their files give it again.
    for (Texture2D_D3D7* texture : refilledTextures)
        texture->ForgetLevels();
    refilledTextures.clear();
}

void RenderSystem_D3D7::ShowHeldFrame()
{
    if (device)
        device->ShowHeldFrame();
}

void RenderSystem_D3D7::ForgetLevelsAfterFrame(Texture2D_D3D7* texture)
{
    // A texture refilled several times within a frame is listed once, so SwapBuffers tells it once
    // to forget its levels.
    if (std::find(refilledTextures.begin(), refilledTextures.end(), texture) == refilledTextures.end())
        refilledTextures.push_back(texture);
}

void RenderSystem_D3D7::CheckVideoMode()
{
    RenderSystem::CheckVideoMode();
    // Set whether or not the mode differs, so that a Reset that follows releases the texture
    // surfaces along with the device and makes them again.
    texturesLost = true;
}

void RenderSystem_D3D7::Reset(uint32_t flags)
{
    // Nothing is asked of a window another program destroyed: the device
    // stays as it is (drawing nothing) until the program ends at the close.
    if ((flags & ResetDevice) && WindowGone()) {
        log->Message("\nThe window is gone: the Direct3D device is not reset");
        // The base Reset is skipped too, so resetNeeded is not cleared and ready is not set.
        return;
    }
    if (flags & ResetDevice) {
        log->Message("\nReseting Direct3D device:");
        // Has to come before ReleaseDevice, so that surfaces made with the old device are let go
        // while it still exists. The texture objects stay in the list and get new surfaces in the
        // ResetTextures step.
        if (texturesLost)
            for (Texture2D_D3D7* texture : textureList)
                texture->ReleaseSurface();
        log->Message(Separator);
        ReleaseDevice();
        log->Message(Separator);
        // A test holds the program here to act while the device is down.
        platform::StopPoint::Reach("device-reset");
        CreateDevice(false);
        log->Message(Separator);
        // The new device has been sent none of the cached states, so the defaults are forced onto
        // it and not left to the setters' comparisons.
        SetDefaultStates();
    }
    // The textures can also be remade in a later call with ResetTextures alone, because
    // texturesLost stays set until then.
    if ((flags & ResetTextures) && texturesLost)
        for (Texture2D_D3D7* texture : textureList)
            texture->CreateSurface(nullptr);
    // Comes last because it clears texturesLost, which both texture loops above depend on.
    RenderSystem::Reset(flags);
}

void RenderSystem_D3D7::DrawIndexedPrimitive(bool strip, IndexBuffer* indexBuffer, VertexBuffer* vertexBuffer,
                                             uint32_t primitiveCount)
{
    if (!device)
        return;
    vertexBuffer->Prepare();
    indexBuffer->Prepare();
    // The range is worked out again only after a change; minimumIndex and span, read below, would
    // be stale without this.
    if (indexBuffer->rangeChanged)
        indexBuffer->UpdateRange();
    // The first triangle of a strip takes three indices and each further one adds a single index:
    // 4 triangles need 6 indices as a strip and 12 as a list.
    const uint32_t indexCount = strip ? primitiveCount + 2 : primitiveCount * 3;
    // The vertices are passed from the start of the array, so the count has to include those
    // before the lowest index: a minimum of 10 and a span of 20 give 30.
    uint32_t vertexCount = indexBuffer->minimumIndex + indexBuffer->span;
    // Never let the device read past either array: a draw asking for more
    // indices than the buffer holds, or indices beyond the vertices, is
    // refused by the device and logged.
    if (indexCount > indexBuffer->indexCount) {
        CheckResult("RenderSystem_D3D7::DrawIndexedPrimitive", platform::GraphicsResult::InvalidParams);
        return;
    }
    // A range reaching 30 over a buffer of 24 vertices is passed on as 24, so the device knows the
    // real end of the array.
    vertexCount = std::min(vertexCount, uint32_t(vertexBuffer->vertexCount));
    // Format 1 is the layout with a colour in each vertex; every other format is drawn as
    // position, normal and texture coordinates.
    const platform::VertexLayout layout = vertexBuffer->format == 1 ? platform::VertexLayout::PositionNormalColorUv
                                                                    : platform::VertexLayout::PositionNormalUv;
    CheckResult(
        "RenderSystem_D3D7::DrawIndexedPrimitive",
        device->DrawIndexed(strip ? platform::PrimitiveType::TriangleStrip : platform::PrimitiveType::TriangleList,
                            layout, vertexBuffer->vertices.data(), vertexCount, indexBuffer->indices.data(),
                            uint32_t(indexBuffer->indexSize), indexCount));
}

// ---------------------------------------------------------------------------
// Factories

Camera* RenderSystem_D3D7::CreateCamera(bool orthographic)
{
    return new Camera_D3D7(this, orthographic);
}

VertexBuffer* RenderSystem_D3D7::CreateVertexBuffer(int32_t format, int32_t vertexCount, bool dynamic)
{
    VertexBuffer* buffer = new VertexBuffer_D3D7(vertexCount, format, log, memoryManager, dynamic, this);
    // White leaves a texture unchanged where the two are multiplied, so a new buffer does not tint
    // what is drawn before a colour is set.
    buffer->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    return buffer;
}

VertexBuffer* RenderSystem_D3D7::ConvertVertexBuffer(int32_t format, const VertexBuffer* source)
{
    VertexBuffer* buffer =
        new VertexBuffer_D3D7(source->vertexCount, format, log, memoryManager, source->dynamic, this);
    if (format == source->format) {
        // With equal formats the vertex data is taken over whole, vertex colours included.
        buffer->vertices = source->vertices;
        return buffer;
    }
    const uint32_t from = source->VertexSize();
    const uint32_t to = buffer->VertexSize();
    // With a size of 0 the unsigned offset "to - 8" or "from - 8" would wrap to 4294967288 and the
    // copy would land far outside the array. The buffer is returned without the source's vertices
    // instead.
    if (from == 0 || to == 0)
        return buffer;
    // Both layouts start with six floats (24 bytes) and end with two (8 bytes), so only the ends
    // are copied and what lies between is dropped. Going from a 36-byte to a 32-byte vertex, for
    // example, the texture coordinates move from byte 28 to byte 24.
    for (int32_t i = 0; i < source->vertexCount; ++i) {
        const uint8_t* in = source->vertices.data() + size_t(i) * from;
        uint8_t* out = buffer->vertices.data() + size_t(i) * to;
        std::memcpy(out, in, 24);                    // position and normal
        std::memcpy(out + to - 8, in + from - 8, 8); // texture coordinates
    }
    // The source's colours were not copied, so a target format that has them starts out white.
    buffer->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    return buffer;
}

VertexBuffer* RenderSystem_D3D7::CloneVertexBuffer(const VertexBuffer* source)
{
    VertexBuffer* buffer =
        new VertexBuffer_D3D7(source->vertexCount, source->format, log, memoryManager, source->dynamic, this);
    buffer->vertices = source->vertices;
    return buffer;
}

IndexBuffer* RenderSystem_D3D7::CreateIndexBuffer(uint32_t indexCount, bool dynamic)
{
    return new IndexBuffer_D3D7(indexCount, log, memoryManager, dynamic, this);
}

IndexBuffer* RenderSystem_D3D7::CloneIndexBuffer(const IndexBuffer* source)
{
    // Starts with 0 indices and leaves the filling to CopyFrom.
    IndexBuffer* buffer = new IndexBuffer_D3D7(0, log, memoryManager, source->dynamic, this);
    buffer->CopyFrom(*source);
    return buffer;
}

Texture2D* RenderSystem_D3D7::CreateTexture(const std::string& keyName, Image* image, bool mipMaps)
{
    auto* texture = new Texture2D_D3D7(keyName, config, log, memoryManager, this, image, mipMaps);
    // Listed so that Reset can release and remake its surface. The list does not own the texture;
    // DestroyTexture takes it out again.
    textureList.push_back(texture);
    return texture;
}

Light* RenderSystem_D3D7::CreateLight(uint32_t hardwareIndex)
{
    return new Light_D3D7(log, memoryManager, hardwareIndex, this);
}

void RenderSystem_D3D7::DestroyTexture(Texture2D* texture)
{
    if (!texture)
        return;
    const auto listed = std::find(textureList.begin(), textureList.end(), texture);
    // Only a texture that CreateTexture listed is accepted. Erasing the end position below would
    // be undefined behaviour, so an unlisted one is reported as fatal first.
    if (listed == textureList.end()) {
        log->Fatal("RenderSystem_D3D7: Failed to remove texture \"" + texture->key + "\"");
    }
    textureList.erase(listed);
    // A texture can be destroyed between its refill and the next swap; if it stayed in this list,
    // SwapBuffers would call ForgetLevels on a deleted object. Both lists drop it before the base
    // deletes it.
    refilledTextures.erase(std::remove(refilledTextures.begin(), refilledTextures.end(), texture),
                           refilledTextures.end());
    RenderSystem::DestroyTexture(texture);
}

// ---------------------------------------------------------------------------
// States

void RenderSystem_D3D7::SetDefaultStates()
{
    // The base forces the cached states first. The stage operations below are not cached and are
    // sent directly, so they have to be repeated for every new device, as Reset does.
    RenderSystem::SetDefaultStates();
    if (!device)
        return;
    const char* context = "RenderSystem_D3D7::SetDefaultStates";
    using platform::StageArgument;
    using platform::StageOperation;
    for (uint32_t stage = 0; stage < textureUnits; ++stage) {
        // Two texture coordinates from the vertex, through the stage's matrix.
        CheckResult(context, device->SetTextureTransformEnabled(stage, true));
        // In Direct3D the current colour at stage 0 is the diffuse colour and at later stages the
        // result of the stage before, so the textures of all stages multiply together.
        CheckResult(context, device->SetStageColor(stage, StageOperation::Modulate, StageArgument::Texture,
                                                   StageArgument::Current));
        // Alpha is worked out at stage 0 alone, from the first texture and the diffuse alpha; the
        // later stages have their alpha operation disabled.
        CheckResult(context,
                    device->SetStageAlpha(stage, stage == 0 ? StageOperation::Modulate : StageOperation::Disable,
                                          StageArgument::Texture, StageArgument::Diffuse));
    }
    // Lit vertices thus take their diffuse colour from the material given to SetMaterial, not from
    // the vertices.
    CheckResult(context, device->SetDiffuseFromVertexColor(false));
}

void RenderSystem_D3D7::SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                                    const Color& emissive, float power)
{
    if (!device)
        return;
    // The material is not part of the state cache, so each call reaches the device even when
    // nothing has changed.
    platform::DeviceMaterial material;
    material.ambient = ToDevice(ambient);
    material.diffuse = ToDevice(diffuse);
    material.specular = ToDevice(specular);
    material.emissive = ToDevice(emissive);
    material.power = power;
    CheckResult("RenderSystem_D3D7::SetMaterial", device->SetMaterial(material));
}

bool RenderSystem_D3D7::UpdateProjectionMatrix()
{
    // Success is reported without a device so that the setter keeps the new value; false would
    // make it put the old one back. The other Update operations follow the same rule.
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateProjectionMatrix",
                       device->SetTransform(platform::TransformKind::Projection, projection.m));
}

bool RenderSystem_D3D7::UpdateViewMatrix()
{
    if (!device)
        return true;
    // The engine's view is right-handed; the device's space is left-handed.
    Matrix4 deviceView = view;
    // For row vectors, elements 2, 6, 10 and 14 are the column that produces z, so negating them
    // flips its sign: a point at view depth -5 reaches the device at 5. The change is made on a
    // copy, because SetViewMatrix compares new values with the engine's own form.
    deviceView.m[2] = -deviceView.m[2];
    deviceView.m[6] = -deviceView.m[6];
    deviceView.m[10] = -deviceView.m[10];
    deviceView.m[14] = -deviceView.m[14];
    return CheckResult("RenderSystem_D3D7::UpdateViewMatrix",
                       device->SetTransform(platform::TransformKind::View, deviceView.m));
}

bool RenderSystem_D3D7::UpdateWorldMatrix()
{
    if (!device)
        return true;
    Matrix4 deviceWorld = world;
    // Moves the translation from elements 3, 7 and 11 to 12, 13 and 14, where the device's
    // row-vector form expects it. The cached matrix keeps the engine's form for later comparisons.
    deviceWorld.Transpose();
    return CheckResult("RenderSystem_D3D7::UpdateWorldMatrix",
                       device->SetTransform(platform::TransformKind::World, deviceWorld.m));
}

bool RenderSystem_D3D7::UpdateAmbientColor()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateAmbientColor", device->SetAmbient(PackArgb(ambientColor)));
}

bool RenderSystem_D3D7::UpdateAlphaBlend()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateAlphaBlend", device->SetAlphaBlend(alphaBlending));
}

bool RenderSystem_D3D7::UpdateBlend()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateBlend",
                       device->SetBlend(ToDeviceBlend(sourceBlend), ToDeviceBlend(destinationBlend)));
}

bool RenderSystem_D3D7::UpdateTexture(uint32_t stage)
{
    if (!device)
        return true;
    platform::DeviceTexture* surface = nullptr;
    // A stage without a texture leaves surface null, which takes the texture off the device's
    // stage. The cast relies on this class being the one that makes the textures.
    if (Texture2D_D3D7* texture = static_cast<Texture2D_D3D7*>(stageTexture[stage])) {
        // A texture whose surface was released gets it back when it is next set on a stage.
        if (!texture->surface)
            texture->CreateSurface(nullptr);
        surface = texture->surface.get();
    }
    return CheckResult("RenderSystem_D3D7::UpdateTexture", device->SetTexture(stage, surface));
}

bool RenderSystem_D3D7::UpdateMaxTextureAnisotropy(uint32_t stage)
{
    if (!device)
        return true;
    // Negative values are raised to 0 before the conversion, as -1 would turn into 4294967295.
    return CheckResult("RenderSystem_D3D7::UpdateMaxTextureAnisotropy",
                       device->SetTextureMaxAnisotropy(stage, uint32_t(std::max(stageMaxAnisotropy[stage], 0))));
}

bool RenderSystem_D3D7::UpdateTextureFilter(uint32_t stage)
{
    if (!device)
        return true;
    using platform::TextureFilter;
    TextureFilter magnify, minify, mip;
    switch (stageFilter[stage]) {
    case FilterPoint:
        magnify = minify = TextureFilter::Point;
        mip = TextureFilter::None;
        break;
    case FilterLinear:
        magnify = minify = TextureFilter::Linear;
        mip = TextureFilter::None;
        break;
    case FilterMipMapped:
        // The choice rests on console variables and not on the stage's cached filter, which is why
        // the base Refresh calls this operation again when they change. A setting of 4 with mip
        // mapping on gives anisotropic filtering with linear blending between the mip levels.
        magnify = minify =
            engineVariables->r_texture_anisotropy < 2 ? TextureFilter::Linear : TextureFilter::Anisotropic;
        // Textures made while mip mapping was on keep their mip maps.
        mip = engineVariables->r_use_mip_mapping ? TextureFilter::Linear : TextureFilter::None;
        break;
    default:
        // An unknown filter is refused without asking the device, and the setter puts the stage's
        // previous filter back.
        return false;
    }
    return CheckResult("RenderSystem_D3D7::UpdateTextureFilter", device->SetTextureFilter(stage, magnify, minify, mip));
}

bool RenderSystem_D3D7::UpdateTextureAdressU(uint32_t stage)
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateTextureAdressU",
                       device->SetTextureAddressU(stage, stageAddressU[stage] != AddressClamp
                                                             ? platform::TextureAddress::Wrap
                                                             : platform::TextureAddress::Clamp));
}

bool RenderSystem_D3D7::UpdateTextureAdressV(uint32_t stage)
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateTextureAdressV",
                       device->SetTextureAddressV(stage, stageAddressV[stage] != AddressClamp
                                                             ? platform::TextureAddress::Wrap
                                                             : platform::TextureAddress::Clamp));
}

bool RenderSystem_D3D7::UpdateTextureMatrix(uint32_t stage)
{
    if (!device)
        return true;
    const std::array<float, 4>& transform = stageTextureTransform[stage];
    Matrix4 matrix;
    matrix.SetIdentity();
    // Direct3D treats two texture coordinates as the row vector (u, v, 1), so the offsets belong
    // in the third row, elements 8 and 9, and not in the fourth. With scale 2 and offset 0.5, u =
    // 0.25 becomes 0.25 * 2 + 0.5 = 1.0.
    matrix.m[0] = transform[0];
    matrix.m[5] = transform[1];
    matrix.m[8] = transform[2];
    matrix.m[9] = transform[3];
    return CheckResult("RenderSystem_D3D7::UpdateTextureMatrix",
                       device->SetTransform(platform::TransformKind::Texture, matrix.m, stage));
}

bool RenderSystem_D3D7::UpdateCullMode()
{
    if (!device)
        return true;
    // Any value other than the two windings turns culling off.
    const platform::CullMode mode = cullMode == CullClockwise          ? platform::CullMode::Clockwise
                                    : cullMode == CullCounterClockwise ? platform::CullMode::CounterClockwise
                                                                       : platform::CullMode::None;
    return CheckResult("RenderSystem_D3D7::UpdateCullMode", device->SetCullMode(mode));
}

bool RenderSystem_D3D7::UpdateLighting()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateLighting", device->SetLighting(lighting));
}

bool RenderSystem_D3D7::UpdateNormalizeNormals()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateNormalizeNormals", device->SetNormalizeNormals(normalizeNormals));
}

bool RenderSystem_D3D7::UpdateZ()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateZ", device->SetDepthTest(depthTest));
}

bool RenderSystem_D3D7::UpdateZWrite()
{
    if (!device)
        return true;
    return CheckResult("RenderSystem_D3D7::UpdateZWrite", device->SetDepthWrite(depthWrite));
}

bool RenderSystem_D3D7::UpdateFarDepth()
{
    if (!device)
        return true;
    // With both ends at 1.0 a depth z maps to 1 + z * 0 = 1, whatever its distance; switching it
    // off brings back the full range from 0 to 1.
    return CheckResult("RenderSystem_D3D7::UpdateFarDepth", device->SetDepthRange(farDepth ? 1.0f : 0.0f, 1.0f));
}

} // namespace VantorEngine
