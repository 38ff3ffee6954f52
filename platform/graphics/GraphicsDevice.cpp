#include "platform/graphics/GraphicsDevice.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/window/WindowNative.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

namespace {

std::atomic<bool> hardwareCreationFails{false};

// Every live device and texture, and the texture names whose owner died on
// another thread: they are deleted by their device on the main thread.
struct Registry {
    std::mutex mutex;
    std::vector<GraphicsDevice*> devices;
    std::vector<DeviceTexture*> textures;
    std::vector<std::pair<uint64_t, GLuint>> deferredDeletes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Deletes the texture names queued for the context (its context is current);
// the caller holds the registry's lock.
void DeleteDeferredNames(Registry& registry, uint64_t contextId) {
    auto& deferred = registry.deferredDeletes;
    for (auto& entry : deferred)
        if (entry.first == contextId) glDeleteTextures(1, &entry.second);
    deferred.erase(std::remove_if(deferred.begin(), deferred.end(),
                                  [contextId](const auto& entry) { return entry.first == contextId; }),
                   deferred.end());
}

void Unpack(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

void ToArray(const DeviceColor& color, float out[4]) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

// Sends the ambient, diffuse and specular colours of a material or a light
// through send(parameter, rgba).
template <typename Send>
void SendColors(Send send, const DeviceColor& ambient, const DeviceColor& diffuse,
                const DeviceColor& specular) {
    float value[4];
    ToArray(ambient, value);
    send(GL_AMBIENT, value);
    ToArray(diffuse, value);
    send(GL_DIFFUSE, value);
    ToArray(specular, value);
    send(GL_SPECULAR, value);
}

// Row-vector product a x b of two 4 x 4 matrices stored row by row.
void Multiply(const float a[16], const float b[16], float out[16]) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

void Identity(float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

GLenum BlendToGl(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceColor: return GL_SRC_COLOR;
    case BlendFactor::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha: return GL_DST_ALPHA;
    case BlendFactor::InverseDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestinationColor: return GL_DST_COLOR;
    case BlendFactor::InverseDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SourceAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLint ArgumentToGl(StageArgument argument) {
    switch (argument) {
    case StageArgument::Texture: return GL_TEXTURE;
    case StageArgument::Diffuse: return GL_PRIMARY_COLOR;
    case StageArgument::Current: return GL_PREVIOUS;
    }
    return GL_PREVIOUS;
}

// Framebuffer objects are reached through the context's function pointers:
// they are not part of OpenGL 2.1 itself.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool Load() {
        if (!GraphicsContext::HasExtension("GL_ARB_framebuffer_object")) return false;
        auto load = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                SDL_GL_GetProcAddress(name));
            return function != nullptr;
        };
        return load(genFramebuffers, "glGenFramebuffers") &&
               load(deleteFramebuffers, "glDeleteFramebuffers") &&
               load(bindFramebuffer, "glBindFramebuffer") &&
               load(genRenderbuffers, "glGenRenderbuffers") &&
               load(deleteRenderbuffers, "glDeleteRenderbuffers") &&
               load(bindRenderbuffer, "glBindRenderbuffer") &&
               load(renderbufferStorage, "glRenderbufferStorage") &&
               load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               load(checkFramebufferStatus, "glCheckFramebufferStatus") &&
               load(blitFramebuffer, "glBlitFramebuffer");
    }
};

FramebufferCalls& Framebuffers() {
    static FramebufferCalls calls;
    return calls;
}

template <typename Index>
bool IndicesBelow(const void* indices, uint32_t count, uint32_t limit) {
    const Index* index = static_cast<const Index*>(indices);
    Index largest = 0;
    for (uint32_t i = 0; i < count; ++i) largest = std::max(largest, index[i]);
    return uint64_t(largest) < limit;
}

} // namespace

// ---------------------------------------------------------------- creation

template <typename MakeContext>
GraphicsResult GraphicsDevice::Open(const GraphicsDeviceInfo& info, const DisplayMode& mode,
                                    bool fullScreen, std::unique_ptr<GraphicsDevice>& device,
                                    MakeContext makeContext) {
    device.reset();
    if (info.hardware && hardwareCreationFails) return GraphicsResult::Unsupported;
    if (mode.width == 0 || mode.height == 0) return GraphicsResult::InvalidParams;
    std::string error;
    std::unique_ptr<GraphicsContext> context = makeContext(error);
    if (!context) return GraphicsResult::Generic;
    std::unique_ptr<GraphicsDevice> made(
        new GraphicsDevice(info, mode, fullScreen, std::move(context)));
    if (!made->backBuffer) return GraphicsResult::Unsupported;
    device = std::move(made);
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::Create(const GraphicsDeviceInfo& info, const DisplayMode& mode,
                                      bool fullScreen, std::unique_ptr<GraphicsDevice>& device) {
    return Open(info, mode, fullScreen, device, [&](std::string& error) {
        return GraphicsContext::CreateHidden(mode.width, mode.height, error);
    });
}

GraphicsResult GraphicsDevice::Create(Window& window, const GraphicsDeviceInfo& info,
                                      const DisplayMode& mode, bool fullScreen,
                                      std::unique_ptr<GraphicsDevice>& device) {
    return Open(info, mode, fullScreen, device, [&](std::string& error) {
        return GraphicsContext::CreateOn(GetSdlWindow(window), error);
    });
}

GraphicsDevice::GraphicsDevice(const GraphicsDeviceInfo& deviceInfo, const DisplayMode& displayMode,
                               bool isFullScreen, std::unique_ptr<GraphicsContext> glContext)
    : info(deviceInfo), mode(displayMode), fullScreen(isFullScreen),
      context(std::move(glContext)), contextId(context->Id()),
      ownerThread(std::this_thread::get_id()) {
    context->MakeCurrent();
    // The capabilities are those of this context, whatever the list said.
    GraphicsContext::ReadCapabilities(info, MaxStages);
    bgraColors = GraphicsContext::HasExtension("GL_ARB_vertex_array_bgra") ||
                 GraphicsContext::HasExtension("GL_EXT_vertex_array_bgra");
    lights.resize(info.maxLights);
    if (Framebuffers().Load()) CreateBackBuffer();
    Identity(world);
    Identity(view);
    viewWidth = mode.width;
    viewHeight = mode.height;
    InitialiseState();
    {
        std::lock_guard<std::mutex> lock(TheRegistry().mutex);
        TheRegistry().devices.push_back(this);
    }
}

GraphicsDevice::~GraphicsDevice() {
    context->MakeCurrent();
    ReleaseBackBuffer();
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (DeviceTexture* texture : registry.textures) {
        std::lock_guard<std::mutex> textureLock(texture->mutex);
        if (DropUpload(*texture)) texture->dirty = true;
    }
    DeleteDeferredNames(registry, contextId);
    registry.devices.erase(std::remove(registry.devices.begin(), registry.devices.end(), this),
                           registry.devices.end());
}

bool GraphicsDevice::CreateBackBuffer() {
    FramebufferCalls& calls = Framebuffers();
    calls.genFramebuffers(1, &backBuffer);
    calls.bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
    calls.genRenderbuffers(1, &colorBuffer);
    calls.bindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    calls.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(mode.width), GLsizei(mode.height));
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    calls.genRenderbuffers(1, &depthBuffer);
    calls.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    calls.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(mode.width),
                              GLsizei(mode.height));
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
    if (calls.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseBackBuffer();
        return false;
    }
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void GraphicsDevice::ReleaseBackBuffer() {
    if (!backBuffer) return;
    FramebufferCalls& calls = Framebuffers();
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    calls.deleteFramebuffers(1, &backBuffer);
    calls.deleteRenderbuffers(1, &colorBuffer);
    calls.deleteRenderbuffers(1, &depthBuffer);
    backBuffer = colorBuffer = depthBuffer = 0;
}

void GraphicsDevice::InitialiseState() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    const float black[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    // Counter-clockwise triangles on the screen are culled at first.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (uint32_t unit = 0; unit < info.textureUnits; ++unit) {
        Stage& stage = stages[unit];
        stage = Stage();
        if (unit > 0) {
            stage.color.op = StageOperation::Disable;
            stage.alpha.op = StageOperation::Disable;
        }
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ApplyViewport();
}

// ---------------------------------------------------------------- frame

GraphicsResult GraphicsDevice::FrameState() const {
    return frameLost ? GraphicsResult::SurfaceLost : GraphicsResult::Ok;
}

void GraphicsDevice::PlaceFrame() {
    context->DrawableSize(drawableWidth, drawableHeight);
    if (drawableWidth == 0 || drawableHeight == 0) {
        drawableWidth = mode.width;
        drawableHeight = mode.height;
    }
    // The back buffer keeps its shape, scaled to fit the drawable and centred.
    const double scale = std::min(double(drawableWidth) / mode.width,
                                  double(drawableHeight) / mode.height);
    frameWidth = std::max<uint32_t>(1, uint32_t(std::lround(mode.width * scale)));
    frameHeight = std::max<uint32_t>(1, uint32_t(std::lround(mode.height * scale)));
    frameX = (drawableWidth - std::min(frameWidth, drawableWidth)) / 2;
    frameY = (drawableHeight - std::min(frameHeight, drawableHeight)) / 2;
}

void GraphicsDevice::ApplyViewport() {
    // The viewport counts rows from the top, OpenGL from the bottom.
    glViewport(GLint(viewX), GLint(mode.height - viewY - viewHeight), GLsizei(viewWidth),
               GLsizei(viewHeight));
    glDepthRange(minZ, maxZ);
    stateCalls += 2;
}

GraphicsResult GraphicsDevice::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                           float nearZ, float farZ) {
    if (width == 0 || height == 0 || x + width > mode.width || y + height > mode.height)
        return GraphicsResult::InvalidParams;
    viewX = x;
    viewY = y;
    viewWidth = width;
    viewHeight = height;
    minZ = nearZ;
    maxZ = farZ;
    context->MakeCurrent();
    ApplyViewport();
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::CheckDepthBuffer() {
    context->MakeCurrent();
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits >= 16 ? GraphicsResult::Ok : GraphicsResult::Unsupported;
}

GraphicsResult GraphicsDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) {
    if (frameLost) return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    GLbitfield mask = 0;
    if (flags & ClearColor) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencil) mask |= GL_STENCIL_BUFFER_BIT;
    if (mask == 0) return GraphicsResult::Ok;
    float color[4];
    Unpack(argb, color);
    glClearColor(color[0], color[1], color[2], color[3]);
    glClearDepth(depth);
    glClearStencil(GLint(stencil));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    // A clear reaches the depth buffer even while depth writes are off.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    if (!depthMask) glDepthMask(GL_TRUE);
    glClear(mask);
    if (!depthMask) glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::BeginFrame() {
    if (frameLost) return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    DeleteDeferredTextures();
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::EndFrame() { return FrameState(); }

GraphicsResult GraphicsDevice::Present(bool waitForVerticalBlank) {
    if (frameLost) return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    const int interval = waitForVerticalBlank ? 1 : 0;
    if (interval != swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval = interval;
    }
    // The back buffer is copied into the window's buffer, scaled to fit with
    // black around it, and shown: full screen and windowed alike.
    PlaceFrame();
    FramebufferCalls& calls = Framebuffers();
    calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    if (frameWidth < drawableWidth || frameHeight < drawableHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool sameSize = frameWidth == mode.width && frameHeight == mode.height;
    calls.blitFramebuffer(0, 0, GLint(mode.width), GLint(mode.height), GLint(frameX),
                          GLint(frameY), GLint(frameX + frameWidth), GLint(frameY + frameHeight),
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    context->Swap();
    calls.bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    DeleteDeferredTextures();
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::CheckDisplayAccess() {
    GraphicsResult result = displayAccessSeam;
    if (result == GraphicsResult::Ok && fullScreen && context->Minimised())
        result = GraphicsResult::NoExclusiveMode;
    // Losing the display loses the frame with it.
    if (Failed(result)) frameLost = true;
    return result;
}

GraphicsResult GraphicsDevice::RecoverAfterLoss() {
    if (Failed(recoverSeam)) return recoverSeam;
    if (frameLost) {
        context->MakeCurrent();
        MarkAllTexturesForUpload();
        frameLost = false;
    }
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::ReadFrame(std::vector<uint8_t>& pixels, uint32_t& width,
                                         uint32_t& height) {
    if (frameLost) return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    width = mode.width;
    height = mode.height;
    pixels.assign(size_t(width) * height * 4, 0);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR ? GraphicsResult::Ok : GraphicsResult::Generic;
}

// ---------------------------------------------------------------- states

GraphicsResult GraphicsDevice::SetTransform(TransformKind kind, const float matrix[16],
                                            uint32_t stage) {
    switch (kind) {
    case TransformKind::World:
        std::copy(matrix, matrix + 16, world);
        modelViewDirty = true;
        return GraphicsResult::Ok;
    case TransformKind::View:
        std::copy(matrix, matrix + 16, view);
        modelViewDirty = true;
        lightPositionsDirty = true;
        return GraphicsResult::Ok;
    case TransformKind::Projection: {
        // Depth from [0, 1] to OpenGL's [-1, 1]: z' = 2z - w, column 2.
        float projection[16];
        std::copy(matrix, matrix + 16, projection);
        for (int row = 0; row < 4; ++row)
            projection[row * 4 + 2] = 2.0f * matrix[row * 4 + 2] - matrix[row * 4 + 3];
        context->MakeCurrent();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_MODELVIEW);
        stateCalls += 3;
        return GraphicsResult::Ok;
    }
    case TransformKind::Texture:
        return ChangeStage(stage, [matrix](Stage& s) {
            std::copy(matrix, matrix + 16, s.matrix);
            s.matrixDirty = true;
        });
    }
    return GraphicsResult::InvalidParams;
}

GraphicsResult GraphicsDevice::SetMaterial(const DeviceMaterial& newMaterial) {
    material = newMaterial;
    context->MakeCurrent();
    SendColors([](GLenum parameter, const float* rgba) {
        glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba);
    }, material.ambient, material.diffuse, material.specular);
    float value[4];
    ToArray(material.emissive, value);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, value);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
    stateCalls += 5;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetAmbient(uint32_t argb) {
    float value[4];
    Unpack(argb, value);
    context->MakeCurrent();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, value);
    ++stateCalls;
    return GraphicsResult::Ok;
}

namespace {
void Switch(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace

GraphicsResult GraphicsDevice::SwitchCapability(unsigned capability, bool on) {
    context->MakeCurrent();
    Switch(capability, on);
    ++stateCalls;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetLighting(bool on) { return SwitchCapability(GL_LIGHTING, on); }

GraphicsResult GraphicsDevice::SetNormalizeNormals(bool on) { return SwitchCapability(GL_NORMALIZE, on); }

GraphicsResult GraphicsDevice::SetDiffuseFromVertexColor(bool on) {
    colorVertex = on;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetAlphaBlend(bool on) { return SwitchCapability(GL_BLEND, on); }

GraphicsResult GraphicsDevice::SetBlend(BlendFactor source, BlendFactor destination) {
    // OpenGL takes the saturated source alpha only as a source factor.
    if (destination == BlendFactor::SourceAlphaSaturate) return GraphicsResult::InvalidParams;
    context->MakeCurrent();
    glBlendFunc(BlendToGl(source), BlendToGl(destination));
    ++stateCalls;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetCullMode(CullMode cullMode) {
    context->MakeCurrent();
    // OpenGL names the winding as the triangle is seen in the window, as the
    // device does: culling clockwise keeps the counter-clockwise front faces.
    switch (cullMode) {
    case CullMode::None:
        glDisable(GL_CULL_FACE);
        ++stateCalls;
        break;
    case CullMode::Clockwise:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        stateCalls += 2;
        break;
    case CullMode::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        stateCalls += 2;
        break;
    }
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetDepthTest(bool on) { return SwitchCapability(GL_DEPTH_TEST, on); }

GraphicsResult GraphicsDevice::SetDepthWrite(bool on) {
    context->MakeCurrent();
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++stateCalls;
    return GraphicsResult::Ok;
}

// ---------------------------------------------------------------- lights

GraphicsResult GraphicsDevice::SetLight(uint32_t index, const DeviceLight& light) {
    if (index >= lights.size()) return GraphicsResult::LightSetFailed;
    if (light.type == LightType::Unset) return GraphicsResult::InvalidParams;
    lights[index].light = light;
    lights[index].set = true;
    context->MakeCurrent();
    const GLenum id = GL_LIGHT0 + index;
    SendColors([id](GLenum parameter, const float* rgba) { glLightfv(id, parameter, rgba); },
               light.ambient, light.diffuse, light.specular);
    const bool directional = light.type == LightType::Directional;
    glLightf(id, GL_CONSTANT_ATTENUATION, directional ? 1.0f : light.attenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, directional ? 0.0f : light.attenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, directional ? 0.0f : light.attenuation2);
    if (light.type == LightType::Spot) {
        // The outer cone is a full angle; OpenGL takes half of it in degrees.
        const float cutoff = std::clamp(light.outerCone * 0.5f * 57.29578f, 0.0f, 90.0f);
        glLightf(id, GL_SPOT_CUTOFF, cutoff);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
    }
    stateCalls += 7;
    lightPositionsDirty = true;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::EnableLight(uint32_t index, bool on) {
    if (index >= lights.size()) return GraphicsResult::LightSetFailed;
    lights[index].enabled = on;
    context->MakeCurrent();
    Switch(GL_LIGHT0 + index, on);
    ++stateCalls;
    lightPositionsDirty = true;
    return GraphicsResult::Ok;
}

void GraphicsDevice::SendLightPositions() {
    // Lights live in world space: OpenGL takes their positions through the
    // model-view matrix current at the call, which is the view alone here.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    ++stateCalls;
    for (uint32_t index = 0; index < lights.size(); ++index) {
        const LightSlot& slot = lights[index];
        if (!slot.set || !slot.enabled) continue;
        const DeviceLight& light = slot.light;
        const GLenum id = GL_LIGHT0 + index;
        if (light.type == LightType::Directional) {
            // OpenGL points at the light; the light's direction is where it goes.
            const float position[4] = {-light.direction[0], -light.direction[1],
                                       -light.direction[2], 0.0f};
            glLightfv(id, GL_POSITION, position);
        } else {
            const float position[4] = {light.position[0], light.position[1], light.position[2],
                                       1.0f};
            glLightfv(id, GL_POSITION, position);
            if (light.type == LightType::Spot) {
                glLightfv(id, GL_SPOT_DIRECTION, light.direction);
                ++stateCalls;
            }
        }
        ++stateCalls;
    }
    lightPositionsDirty = false;
    modelViewDirty = true;
}

// ---------------------------------------------------------------- textures

template <typename Change>
GraphicsResult GraphicsDevice::ChangeStage(uint32_t stage, Change change) {
    if (stage >= info.textureUnits) return GraphicsResult::InvalidParams;
    change(stages[stage]);
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetTexture(uint32_t stage, DeviceTexture* texture) {
    return ChangeStage(stage, [texture](Stage& s) { s.texture = texture; });
}

GraphicsResult GraphicsDevice::SetTextureFilter(uint32_t stage, TextureFilter mag,
                                                TextureFilter min, TextureFilter mip) {
    return ChangeStage(stage, [=](Stage& s) {
        s.mag = mag;
        s.min = min;
        s.mip = mip;
    });
}

GraphicsResult GraphicsDevice::SetTextureMaxAnisotropy(uint32_t stage, uint32_t anisotropy) {
    return ChangeStage(stage, [=](Stage& s) { s.anisotropy = std::max<uint32_t>(anisotropy, 1); });
}

GraphicsResult GraphicsDevice::SetTextureAddressU(uint32_t stage, TextureAddress address) {
    return ChangeStage(stage, [=](Stage& s) { s.addressU = address; });
}

GraphicsResult GraphicsDevice::SetTextureAddressV(uint32_t stage, TextureAddress address) {
    return ChangeStage(stage, [=](Stage& s) { s.addressV = address; });
}

GraphicsResult GraphicsDevice::SetTextureTransformEnabled(uint32_t stage, bool on) {
    return ChangeStage(stage, [=](Stage& s) {
        s.transformEnabled = on;
        s.matrixDirty = true;
    });
}

GraphicsResult GraphicsDevice::SetStageColor(uint32_t stage, StageOperation op,
                                             StageArgument arg1, StageArgument arg2) {
    return ChangeStage(stage, [=](Stage& s) {
        s.color = {op, arg1, arg2};
        s.combinerDirty = true;
    });
}

GraphicsResult GraphicsDevice::SetStageAlpha(uint32_t stage, StageOperation op,
                                             StageArgument arg1, StageArgument arg2) {
    return ChangeStage(stage, [=](Stage& s) {
        s.alpha = {op, arg1, arg2};
        s.combinerDirty = true;
    });
}

void GraphicsDevice::UploadTexture(DeviceTexture& texture) {
    DeviceTexture::Upload& upload = texture.upload;
    if (upload.context != contextId || upload.name == 0) {
        upload = DeviceTexture::Upload();
        glGenTextures(1, &upload.name);
        upload.context = contextId;
    }
    glBindTexture(GL_TEXTURE_2D, upload.name);
    const GLint format = texture.alpha ? GL_RGBA8 : GL_RGB8;
    for (uint32_t level = 0; level < texture.levels.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, GLint(level), format, GLsizei(texture.LevelWidth(level)),
                     GLsizei(texture.LevelHeight(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.levels[level].data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.levels.size() - 1));
    // The sampler parameters are sent again.
    upload.minFilter = upload.magFilter = upload.wrapS = upload.wrapT = 0;
    upload.anisotropy = 0.0f;
    texture.dirty = false;
    stateCalls += 3;
}

void GraphicsDevice::ApplySampler(DeviceTexture& texture, const Stage& stage) {
    DeviceTexture::Upload& upload = texture.upload;
    const bool mipmapped = texture.levels.size() > 1 && stage.mip != TextureFilter::None;
    const bool linearMin = stage.min == TextureFilter::Linear ||
                           stage.min == TextureFilter::Anisotropic;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mipmapped) {
        const bool linearMip = stage.mip != TextureFilter::Point;
        minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                              : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    const GLint magFilter = (stage.mag == TextureFilter::Linear ||
                             stage.mag == TextureFilter::Anisotropic)
                                ? GL_LINEAR
                                : GL_NEAREST;
    const GLint wrapS = stage.addressU == TextureAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint wrapT = stage.addressV == TextureAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    float anisotropy = 1.0f;
    if ((stage.mag == TextureFilter::Anisotropic || stage.min == TextureFilter::Anisotropic) &&
        info.maxAnisotropy > 1)
        anisotropy = float(std::min(stage.anisotropy, info.maxAnisotropy));
    // A parameter is sent only when it differs from what the texture holds.
    auto send = [this](GLenum parameter, int& sent, GLint value) {
        if (sent == value) return;
        glTexParameteri(GL_TEXTURE_2D, parameter, value);
        sent = value;
        ++stateCalls;
    };
    send(GL_TEXTURE_MIN_FILTER, upload.minFilter, minFilter);
    send(GL_TEXTURE_MAG_FILTER, upload.magFilter, magFilter);
    send(GL_TEXTURE_WRAP_S, upload.wrapS, wrapS);
    send(GL_TEXTURE_WRAP_T, upload.wrapT, wrapT);
    if (info.maxAnisotropy > 0 && upload.anisotropy != anisotropy) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        upload.anisotropy = anisotropy;
        ++stateCalls;
    }
}

void GraphicsDevice::ApplyCombiner(const Stage& stage) {
    struct Part {
        GLenum combine, source0, source1, source2, operand0, operand1, operand2, scale;
    };
    const Part rgb{GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB,
                   GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB, GL_RGB_SCALE};
    const Part alpha{GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA,
                     GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA, GL_ALPHA_SCALE};
    auto send = [this](const Part& part, GLint operand, const Combiner& combiner) {
        const StageOperation op = combiner.op;
        GLint combine = GL_MODULATE, source0 = ArgumentToGl(combiner.arg1),
              source1 = ArgumentToGl(combiner.arg2);
        GLint source2 = GL_PREVIOUS;
        float scale = 1.0f;
        switch (op) {
        case StageOperation::Disable: combine = GL_REPLACE; source0 = GL_PREVIOUS; break;
        case StageOperation::SelectArg1: combine = GL_REPLACE; break;
        case StageOperation::SelectArg2: combine = GL_REPLACE; source0 = source1; break;
        case StageOperation::Modulate: break;
        case StageOperation::Modulate2x: scale = 2.0f; break;
        case StageOperation::Modulate4x: scale = 4.0f; break;
        case StageOperation::Add: combine = GL_ADD; break;
        case StageOperation::AddSigned: combine = GL_ADD_SIGNED; break;
        case StageOperation::Subtract: combine = GL_SUBTRACT; break;
        case StageOperation::BlendDiffuseAlpha: combine = GL_INTERPOLATE; source2 = GL_PRIMARY_COLOR; break;
        case StageOperation::BlendTextureAlpha: combine = GL_INTERPOLATE; source2 = GL_TEXTURE; break;
        case StageOperation::BlendCurrentAlpha: combine = GL_INTERPOLATE; source2 = GL_PREVIOUS; break;
        }
        glTexEnvi(GL_TEXTURE_ENV, part.combine, combine);
        glTexEnvi(GL_TEXTURE_ENV, part.source0, source0);
        glTexEnvi(GL_TEXTURE_ENV, part.operand0, operand);
        glTexEnvi(GL_TEXTURE_ENV, part.source1, source1);
        glTexEnvi(GL_TEXTURE_ENV, part.operand1, operand);
        glTexEnvi(GL_TEXTURE_ENV, part.source2, source2);
        glTexEnvi(GL_TEXTURE_ENV, part.operand2, GL_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, part.scale, scale);
        stateCalls += 8;
    };
    send(rgb, GL_SRC_COLOR, stage.color);
    send(alpha, GL_SRC_ALPHA, stage.alpha);
}

void GraphicsDevice::PrepareStages() {
    // The stages run up to the first disabled one.
    uint32_t running = 0;
    while (running < info.textureUnits && stages[running].color.op != StageOperation::Disable)
        ++running;
    activeUnits = 0;
    for (uint32_t unit = 0; unit < info.textureUnits; ++unit) {
        Stage& stage = stages[unit];
        const bool use = unit < running && stage.texture;
        if (!use && !stage.unitEnabled) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!use) {
            glDisable(GL_TEXTURE_2D);
            stage.unitEnabled = false;
            ++stateCalls;
            continue;
        }
        DeviceTexture& texture = *stage.texture;
        {
            std::lock_guard<std::mutex> lock(texture.mutex);
            if (texture.dirty || texture.upload.context != contextId) {
                UploadTexture(texture);
                stage.boundName = texture.upload.name;
            } else if (stage.boundName != texture.upload.name) {
                glBindTexture(GL_TEXTURE_2D, texture.upload.name);
                stage.boundName = texture.upload.name;
                ++stateCalls;
            }
            ApplySampler(texture, stage);
        }
        if (!stage.unitEnabled) {
            glEnable(GL_TEXTURE_2D);
            stage.unitEnabled = true;
            ++stateCalls;
        }
        if (stage.combinerDirty) {
            ApplyCombiner(stage);
            stage.combinerDirty = false;
        }
        if (stage.matrixDirty) {
            // (u, v, 1) times the device matrix becomes (s, t, 0, 1) for
            // OpenGL: the offset row moves from the third row to the fourth.
            float matrix[16];
            Identity(matrix);
            if (stage.transformEnabled) {
                const float* m = stage.matrix;
                matrix[0] = m[0];
                matrix[1] = m[1];
                matrix[4] = m[4];
                matrix[5] = m[5];
                matrix[12] = m[8];
                matrix[13] = m[9];
            }
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(matrix);
            glMatrixMode(GL_MODELVIEW);
            stage.matrixDirty = false;
            stateCalls += 3;
        }
        activeUnits = unit + 1;
    }
}

// ---------------------------------------------------------------- drawing

void GraphicsDevice::PrepareDraw(VertexLayout layout) {
    if (lightPositionsDirty) SendLightPositions();
    if (modelViewDirty) {
        float modelView[16];
        Multiply(world, view, modelView);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView);
        modelViewDirty = false;
        ++stateCalls;
    }
    const bool hasColor = layout == VertexLayout::PositionNormalColorUv;
    const bool trackColor = colorVertex && hasColor;
    if (trackColor != colorMaterialOn) {
        if (trackColor) {
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
            // Tracking left the last vertex colour in the material.
            float value[4];
            ToArray(material.diffuse, value);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, value);
        }
        colorMaterialOn = trackColor;
        stateCalls += 2;
    }
    PrepareStages();
}

GraphicsResult GraphicsDevice::DrawIndexed(PrimitiveType type, VertexLayout layout,
                                           const void* vertices, uint32_t vertexCount,
                                           const void* indices, uint32_t indexSize,
                                           uint32_t indexCount) {
    if (frameLost) return GraphicsResult::SurfaceLost;
    if (indexCount == 0) return GraphicsResult::Ok;
    if (!vertices || !indices || vertexCount == 0 || (indexSize != 2 && indexSize != 4))
        return GraphicsResult::InvalidParams;
    const bool below = indexSize == 2 ? IndicesBelow<uint16_t>(indices, indexCount, vertexCount)
                                      : IndicesBelow<uint32_t>(indices, indexCount, vertexCount);
    if (!below) return GraphicsResult::InvalidParams;
    context->MakeCurrent();
    PrepareDraw(layout);

    const bool hasColor = layout == VertexLayout::PositionNormalColorUv;
    const GLsizei stride = hasColor ? 36 : 32;
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    const size_t uvOffset = hasColor ? 28 : 24;
    glVertexPointer(3, GL_FLOAT, stride, base);
    glNormalPointer(GL_FLOAT, stride, base + 12);
    if (hasColor) {
        if (!colorArrayOn) glEnableClientState(GL_COLOR_ARRAY);
        colorArrayOn = true;
        if (bgraColors) {
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + 24);
        } else {
            // Packed ARGB words are blue, green, red, alpha in memory.
            colorScratch.resize(size_t(vertexCount) * 4);
            for (uint32_t i = 0; i < vertexCount; ++i) {
                const uint8_t* color = base + size_t(i) * stride + 24;
                colorScratch[i * 4 + 0] = color[2];
                colorScratch[i * 4 + 1] = color[1];
                colorScratch[i * 4 + 2] = color[0];
                colorScratch[i * 4 + 3] = color[3];
            }
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colorScratch.data());
        }
    } else {
        if (colorArrayOn) glDisableClientState(GL_COLOR_ARRAY);
        colorArrayOn = false;
        glColor4ub(255, 255, 255, 255);
    }
    // Every stage reads the one pair of texture coordinates.
    for (uint32_t unit = 0; unit < info.textureUnits; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        if (unit < activeUnits && stages[unit].unitEnabled) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, base + uvOffset);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
    glDrawElements(type == PrimitiveType::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES,
                   GLsizei(indexCount), indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   indices);
    return glGetError() == GL_NO_ERROR ? GraphicsResult::Ok : GraphicsResult::Generic;
}

// ---------------------------------------------------------------- texture bookkeeping

void GraphicsDevice::RegisterTexture(DeviceTexture* texture) {
    std::lock_guard<std::mutex> lock(TheRegistry().mutex);
    TheRegistry().textures.push_back(texture);
}

void GraphicsDevice::UnregisterTexture(DeviceTexture* texture) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.textures.erase(std::remove(registry.textures.begin(), registry.textures.end(), texture),
                            registry.textures.end());
    bool deleted = false;
    for (GraphicsDevice* device : registry.devices) {
        const bool owner = texture->upload.context == device->contextId;
        device->ForgetTexture(texture, owner && std::this_thread::get_id() == device->ownerThread);
        if (owner && std::this_thread::get_id() == device->ownerThread) deleted = true;
    }
    // Another thread cannot reach the context: its device deletes the name later.
    if (!deleted && texture->upload.name) {
        for (GraphicsDevice* device : registry.devices)
            if (device->contextId == texture->upload.context)
                registry.deferredDeletes.emplace_back(texture->upload.context, texture->upload.name);
    }
}

void GraphicsDevice::ForgetTexture(DeviceTexture* texture, bool deleteName) {
    for (Stage& stage : stages) {
        if (stage.texture == texture) stage.texture = nullptr;
        if (texture->upload.name && stage.boundName == texture->upload.name &&
            texture->upload.context == contextId)
            stage.boundName = 0;
    }
    if (deleteName && texture->upload.name) {
        context->MakeCurrent();
        glDeleteTextures(1, &texture->upload.name);
    }
}

void GraphicsDevice::DeleteDeferredTextures() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (registry.deferredDeletes.empty()) return;
    DeleteDeferredNames(registry, contextId);
}

bool GraphicsDevice::DropUpload(DeviceTexture& texture) {
    if (texture.upload.context != contextId || !texture.upload.name) return false;
    glDeleteTextures(1, &texture.upload.name);
    texture.upload = DeviceTexture::Upload();
    return true;
}

void GraphicsDevice::MarkAllTexturesForUpload() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (DeviceTexture* texture : registry.textures) {
        std::lock_guard<std::mutex> textureLock(texture->mutex);
        DropUpload(*texture);
        texture->dirty = true;
    }
    for (Stage& stage : stages) stage.boundName = 0;
}

// ---------------------------------------------------------------- seams

void GraphicsDevice::SetHardwareCreationFailsForTests(bool fails) {
    hardwareCreationFails = fails;
}

void GraphicsDevice::LoseFrameForTests() { frameLost = true; }

void GraphicsDevice::SetDisplayAccessResultForTests(GraphicsResult result) {
    displayAccessSeam = result;
}

void GraphicsDevice::SetRecoverResultForTests(GraphicsResult result) { recoverSeam = result; }

} // namespace platform
