#include "platform/graphics/GraphicsDevice.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextureLedger.h"
#include "platform/signal/StopPoint.h"
#include "platform/window/ServerHold.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

namespace {

std::atomic<bool> hardwareCreationFails{false};
// Steady-clock nanoseconds of the process's first presented frame.
std::atomic<int64_t> firstPresent{0};

void Unpack(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

void ToArray(const DeviceColor& color, float out[4])
{
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

// Sends the ambient, diffuse and specular colours of a material or a light
// through send(parameter, rgba).
template <typename Send>
void SendColors(Send send, const DeviceColor& ambient, const DeviceColor& diffuse, const DeviceColor& specular)
{
    float value[4];
    ToArray(ambient, value);
    send(GL_AMBIENT, value);
    ToArray(diffuse, value);
    send(GL_DIFFUSE, value);
    ToArray(specular, value);
    send(GL_SPECULAR, value);
}

// Row-vector product a x b of two 4 x 4 matrices stored row by row.
void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

void Identity(float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

GLenum BlendToGl(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::InverseSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::InverseDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::InverseDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SourceAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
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

    bool Load()
    {
        if (!GraphicsContext::HasExtension("GL_ARB_framebuffer_object"))
            return false;
        auto load = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_GL_GetProcAddress(name));
            return function != nullptr;
        };
        return load(genFramebuffers, "glGenFramebuffers") && load(deleteFramebuffers, "glDeleteFramebuffers") &&
               load(bindFramebuffer, "glBindFramebuffer") && load(genRenderbuffers, "glGenRenderbuffers") &&
               load(deleteRenderbuffers, "glDeleteRenderbuffers") && load(bindRenderbuffer, "glBindRenderbuffer") &&
               load(renderbufferStorage, "glRenderbufferStorage") &&
               load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               load(checkFramebufferStatus, "glCheckFramebufferStatus") && load(blitFramebuffer, "glBlitFramebuffer");
    }
};

FramebufferCalls& Framebuffers()
{
    static FramebufferCalls calls;
    return calls;
}

// The smallest and largest index of a draw. The driver is given them, so
// that it neither reads the indices again to learn which vertices to take
// nor takes more vertices than the draw uses.
template <typename Index>
void IndexRange(const void* indices, uint32_t count, uint32_t& smallest, uint32_t& largest)
{
    const Index* index = static_cast<const Index*>(indices);
    Index low = index[0], high = index[0];
    for (uint32_t i = 1; i < count; ++i) {
        low = std::min(low, index[i]);
        high = std::max(high, index[i]);
    }
    smallest = uint32_t(low);
    largest = uint32_t(high);
}

// A software rasteriser starts on the draws it was given only when they are
// flushed, and otherwise waits for the whole frame at the swap. A flush after
// the first draw of a frame and then whenever this much time has gone by
// keeps its threads filling the frame while the rest is still being handed
// over. Counted in time rather than in draws, because draws differ widely in
// what they cost to hand over and to fill. On a hardware driver a flush is a
// cheap submission of what it has queued.
constexpr std::chrono::microseconds FlushInterval(300);

} // namespace

// ---------------------------------------------------------------- creation

template <typename MakeContext>
GraphicsResult GraphicsDevice::Open(const GraphicsDeviceInfo& info, const DisplayMode& mode, bool fullScreen,
                                    std::unique_ptr<GraphicsDevice>& device, MakeContext makeContext)
{
    device.reset();
    if (info.hardware && hardwareCreationFails)
        return GraphicsResult::Unsupported;
    if (mode.width == 0 || mode.height == 0)
        return GraphicsResult::InvalidParams;
    std::string error;
    std::unique_ptr<GraphicsContext> context = makeContext(error);
    if (!context)
        return GraphicsResult::Generic;
    std::unique_ptr<GraphicsDevice> made(new GraphicsDevice(info, mode, fullScreen, std::move(context)));
    if (!made->direct && !made->backBuffer)
        return GraphicsResult::Unsupported;
    device = std::move(made);
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::Create(const GraphicsDeviceInfo& info, const DisplayMode& mode, bool fullScreen,
                                      std::unique_ptr<GraphicsDevice>& device)
{
    return Open(info, mode, fullScreen, device,
                [&](std::string& error) { return GraphicsContext::CreateHidden(mode.width, mode.height, error); });
}

GraphicsResult GraphicsDevice::Create(Window& window, const GraphicsDeviceInfo& info, const DisplayMode& mode,
                                      bool fullScreen, std::unique_ptr<GraphicsDevice>& device)
{
    // A window another program destroyed takes no context: the toolkit would
    // read the window's attributes from a request that failed, and the
    // driver its size. The X server is held from the question until the
    // context is made, so the window cannot go in between.
    ServerHold hold;
    if (window.CheckDestroyed(&hold))
        return GraphicsResult::Generic;
    StopPoint::Reach("device-window-held");
    const GraphicsResult result = Open(info, mode, fullScreen, device, [&](std::string& error) {
        // A window embedded in another program's window is only ever copied into.
        int width = 0, height = 0;
        if (window.Kind() == WindowKind::Child) {
            if (!Window::GetNativeWindowSize(window.NativeId(), width, height)) {
                error = "the window has gone";
                return std::unique_ptr<GraphicsContext>();
            }
            return GraphicsContext::CreateCopying(window.NativeId(), uint32_t(std::max(width, 1)),
                                                  uint32_t(std::max(height, 1)), error);
        }
        std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOn(GetSdlWindow(window), error);
        hold.Release();
        return context;
    });
    // The window's client coordinates are the picture's pixels from now on.
    if (result == GraphicsResult::Ok) {
        window.SetPictureSize(int(mode.width), int(mode.height));
        // A window shown by copying into it is never drawn into.
        if (window.Kind() != WindowKind::Child)
            device->windowId = window.Id();
    }
    return result;
}

GraphicsDevice::GraphicsDevice(const GraphicsDeviceInfo& deviceInfo, const DisplayMode& displayMode, bool isFullScreen,
                               std::unique_ptr<GraphicsContext> glContext)
    : info(deviceInfo), mode(displayMode), fullScreen(isFullScreen), context(std::move(glContext)),
      contextId(context->Id()), ownerThread(std::this_thread::get_id()), stages(stateCalls)
{
    context->MakeCurrent();
    // The capabilities are those of this context, whatever the list said.
    GraphicsContext::ReadCapabilities(info, MaxStages);
    saturatedDestination = GraphicsContext::HasExtension("GL_ARB_blend_func_extended");
    bgraColors = GraphicsContext::HasExtension("GL_ARB_vertex_array_bgra") ||
                 GraphicsContext::HasExtension("GL_EXT_vertex_array_bgra");
    lights.resize(info.maxLights);
    const bool framebuffers = Framebuffers().Load();
    PlaceFrame();
    // A picture the size of the window is drawn straight into it; any other
    // size goes through a back buffer of its own that presenting scales.
    if ((FrameFitsDrawable() && WindowBuffersSuffice()) || !framebuffers)
        direct = true;
    else
        CreateBackBuffer();
    Identity(world);
    Identity(view);
    viewWidth = mode.width;
    viewHeight = mode.height;
    InitialiseState();
    TextureLedger::Instance().AddDevice(this);
}

GraphicsDevice::~GraphicsDevice()
{
    context->MakeCurrent();
    stages.Release();
    ReleaseBackBuffer();
    TextureLedger& ledger = TextureLedger::Instance();
    ledger.ForEachTexture([this](DeviceTexture& texture) {
        std::lock_guard<std::mutex> textureLock(texture.mutex);
        if (DropUpload(texture))
            texture.dirty = true;
    });
    ledger.RemoveDevice(this);
}

bool GraphicsDevice::CreateBackBuffer()
{
    FramebufferCalls& calls = Framebuffers();
    calls.genFramebuffers(1, &backBuffer);
    calls.bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
    calls.genRenderbuffers(1, &colorBuffer);
    calls.bindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    calls.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(mode.width), GLsizei(mode.height));
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    calls.genRenderbuffers(1, &depthBuffer);
    calls.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    calls.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(mode.width), GLsizei(mode.height));
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (calls.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseBackBuffer();
        return false;
    }
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void GraphicsDevice::ReleaseBackBuffer()
{
    if (!backBuffer)
        return;
    FramebufferCalls& calls = Framebuffers();
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    calls.deleteFramebuffers(1, &backBuffer);
    calls.deleteRenderbuffers(1, &colorBuffer);
    calls.deleteRenderbuffers(1, &depthBuffer);
    backBuffer = colorBuffer = depthBuffer = 0;
}

void GraphicsDevice::InitialiseState()
{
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
    stages.Reset(info.textureUnits, info.maxAnisotropy);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ApplyViewport();
}

// ---------------------------------------------------------------- frame

GraphicsResult GraphicsDevice::FrameState() const
{
    return frameLost ? GraphicsResult::SurfaceLost : GraphicsResult::Ok;
}

bool GraphicsDevice::WindowGone()
{
    if (windowGone)
        return true;
    if (windowId == 0 || windowConfirmed)
        return false;
    // The driver asks the X server for the window's size at the first clear
    // or draw into the window's framebuffer after a swap, and takes what a
    // request that failed left behind for a window another program
    // destroyed: a picture buffer of any size. So the window is asked for
    // first, once a frame, with the X server held from the question until
    // the driver has taken the size, which it is made to take right there.
    Window* window = Window::FromId(windowId);
    ServerHold hold;
    windowGone = !window || window->CheckDestroyed(&hold);
    windowConfirmed = !windowGone;
    if (windowGone) {
        frameHeld = false;
        return true;
    }
    StopPoint::Reach("frame-window-held");
    TakeWindowSize();
    return false;
}

void GraphicsDevice::TakeWindowSize()
{
    context->MakeCurrent();
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0)
        Framebuffers().bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A clear of nothing: the driver brings the window's framebuffer up to
    // date as for any clear, and touches no pixel.
    glClear(0);
    if (bound != 0)
        Framebuffers().bindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
}

bool GraphicsDevice::WindowBuffersSuffice() const
{
    // The window's own framebuffer, whatever is bound now.
    if (windowBuffersChecked)
        return windowBuffersSuffice;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0)
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alpha = 0, depth = 0, stencil = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (bound != 0)
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    windowBuffersChecked = true;
    windowBuffersSuffice = alpha >= 8 && depth >= 24 && stencil >= 8;
    return windowBuffersSuffice;
}

bool GraphicsDevice::FrameFitsDrawable() const
{
    return drawableWidth == mode.width && drawableHeight == mode.height;
}

void GraphicsDevice::PlaceFrame()
{
    context->DrawableSize(drawableWidth, drawableHeight);
    if (drawableWidth == 0 || drawableHeight == 0) {
        drawableWidth = mode.width;
        drawableHeight = mode.height;
    }
    // The back buffer keeps its shape, scaled to fit the drawable and centred.
    const double scale = std::min(double(drawableWidth) / mode.width, double(drawableHeight) / mode.height);
    frameWidth = std::max<uint32_t>(1, uint32_t(std::lround(mode.width * scale)));
    frameHeight = std::max<uint32_t>(1, uint32_t(std::lround(mode.height * scale)));
    frameX = (drawableWidth - std::min(frameWidth, drawableWidth)) / 2;
    frameY = (drawableHeight - std::min(frameHeight, drawableHeight)) / 2;
}

void GraphicsDevice::ApplyViewport()
{
    // The viewport counts rows from the top, OpenGL from the bottom.
    glViewport(GLint(viewX), GLint(mode.height - viewY - viewHeight), GLsizei(viewWidth), GLsizei(viewHeight));
    glDepthRange(minZ, maxZ);
    stateCalls += 2;
}

GraphicsResult GraphicsDevice::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearZ,
                                           float farZ)
{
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

GraphicsResult GraphicsDevice::SetDepthRange(float nearZ, float farZ)
{
    if (!(nearZ >= 0.0f && nearZ <= farZ && farZ <= 1.0f))
        return GraphicsResult::InvalidParams;
    minZ = nearZ;
    maxZ = farZ;
    context->MakeCurrent();
    glDepthRange(minZ, maxZ);
    ++stateCalls;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::CheckDepthBuffer()
{
    context->MakeCurrent();
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits >= 16 ? GraphicsResult::Ok : GraphicsResult::Unsupported;
}

GraphicsResult GraphicsDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil)
{
    if (frameLost)
        return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    ShowHeldFrame();
    if (WindowGone())
        return GraphicsResult::Ok;
    GLbitfield mask = 0;
    if (flags & ClearColor)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (mask == 0 || rasterisingSkipped)
        return GraphicsResult::Ok;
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
    if (!depthMask)
        glDepthMask(GL_TRUE);
    glClear(mask);
    if (!depthMask)
        glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::BeginFrame()
{
    if (frameLost)
        return GraphicsResult::SurfaceLost;
    context->MakeCurrent();
    ShowHeldFrame();
    if (WindowGone())
        return GraphicsResult::Ok;
    DeleteDeferredTextures();
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::EndFrame()
{
    return FrameState();
}

GraphicsResult GraphicsDevice::Present(bool waitForVerticalBlank)
{
    if (frameLost)
        return GraphicsResult::SurfaceLost;
    // Presenting reaches the window system beyond the context: nothing of it
    // runs on another thread.
    if (!VideoSystem::RequireMainThread("GraphicsDevice::Present"))
        return GraphicsResult::Generic;
    context->MakeCurrent();
    const int interval = waitForVerticalBlank ? 1 : 0;
    if (interval != swapInterval && !windowGone) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval = interval;
    }
    // A frame still held back goes first.
    ShowHeldFrame();
    if (WindowGone())
        return GraphicsResult::Ok;
    PlaceFrame();
    // The frame is handed over whole: the next frame's first draw is flushed.
    lastFlush = {};
    if (firstPresent.load() == 0) {
        const int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        int64_t none = 0;
        firstPresent.compare_exchange_strong(none, now);
    }
    if (rasterisingSkipped) {
        // Nothing reaches the window.
    } else if (direct) {
        // Drawn in the window itself: showing it is the swap alone, which
        // waits until the frame is rasterised. A software rasteriser works on
        // threads of its own, so the frame is handed over now and held back
        // until the next one begins: the program's update of the next frame
        // runs while the rasteriser finishes this one.
        glFlush();
        frameHeld = true;
    } else {
        // The back buffer is copied into the window's buffer, scaled to fit
        // with black around it, and shown (held back as above).
        FramebufferCalls& calls = Framebuffers();
        calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        if (frameWidth < drawableWidth || frameHeight < drawableHeight) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize = frameWidth == mode.width && frameHeight == mode.height;
        calls.blitFramebuffer(0, 0, GLint(mode.width), GLint(mode.height), GLint(frameX), GLint(frameY),
                              GLint(frameX + frameWidth), GLint(frameY + frameHeight), GL_COLOR_BUFFER_BIT,
                              sameSize ? GL_NEAREST : GL_LINEAR);
        // Held back like a frame drawn into the window.
        glFlush();
        frameHeld = true;
        calls.bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    // The window changed size (full screen, a resize): the next frames take
    // the other road.
    const bool leavesWindow = direct && !FrameFitsDrawable() && Framebuffers().Load();
    if (leavesWindow)
        ShowHeldFrame();
    if (leavesWindow && CreateBackBuffer()) {
        direct = false;
    } else if (!direct && FrameFitsDrawable() && WindowBuffersSuffice()) {
        ShowHeldFrame();
        ReleaseBackBuffer();
        direct = true;
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    DeleteDeferredTextures();
    GraphicsContext::FramePresented();
    return GraphicsResult::Ok;
}

void GraphicsDevice::ShowHeldFrame()
{
    if (!frameHeld)
        return;
    frameHeld = false;
    if (frameLost || windowGone)
        return;
    context->MakeCurrent();
    if (direct) {
        ShowWindowBuffer();
        return;
    }
    // The frame was copied into the window's back buffer, which is shown
    // (and for a window shown by copying, read) with the window's own
    // framebuffer bound.
    FramebufferCalls& calls = Framebuffers();
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    ShowWindowBuffer();
    calls.bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
}

void GraphicsDevice::ShowWindowBuffer()
{
    ++shownFrames;
    if (!context->CopiesToWindow()) {
        context->Swap();
        // The driver asks the window's size again at the next clear or draw.
        windowConfirmed = false;
        return;
    }
    // The window's buffer is read back (the window's own framebuffer is
    // bound for reading) and copied into the embedded window.
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    shownPixels.resize(size_t(drawableWidth) * drawableHeight);
    glReadPixels(0, 0, GLsizei(drawableWidth), GLsizei(drawableHeight), GL_BGRA, GL_UNSIGNED_BYTE, shownPixels.data());
    glReadBuffer(GLenum(readBuffer));
    context->CopyToWindow(shownPixels.data(), drawableWidth, drawableHeight);
}

GraphicsResult GraphicsDevice::CheckDisplayAccess()
{
    GraphicsResult result = displayAccessSeam;
    if (result == GraphicsResult::Ok && fullScreen && context->Minimised())
        result = GraphicsResult::NoExclusiveMode;
    // Losing the display loses the frame with it.
    if (Failed(result))
        frameLost = true;
    return result;
}

GraphicsResult GraphicsDevice::RecoverAfterLoss()
{
    if (Failed(recoverSeam))
        return recoverSeam;
    if (frameLost) {
        context->MakeCurrent();
        MarkAllTexturesForUpload();
        // A frame held back when the frame was lost is gone with it.
        frameHeld = false;
        frameLost = false;
    }
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::PrepareFrameRead()
{
    // A read after a swap is the first use of the window's framebuffer, as
    // a clear or a draw would be.
    if (frameLost || WindowGone())
        return GraphicsResult::SurfaceLost;
    // Present leaves the read buffer on the back buffer in either road (the
    // window's own or the off-screen one).
    context->MakeCurrent();
    return GraphicsResult::Ok;
}

// ---------------------------------------------------------------- states

GraphicsResult GraphicsDevice::SetTransform(TransformKind kind, const float matrix[16], uint32_t stage)
{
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
        return StageResult(stages.SetMatrix(stage, matrix));
    }
    return GraphicsResult::InvalidParams;
}

GraphicsResult GraphicsDevice::SetMaterial(const DeviceMaterial& newMaterial)
{
    material = newMaterial;
    context->MakeCurrent();
    SendColors([](GLenum parameter, const float* rgba) { glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba); },
               material.ambient, material.diffuse, material.specular);
    float value[4];
    ToArray(material.emissive, value);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, value);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
    stateCalls += 5;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetAmbient(uint32_t argb)
{
    float value[4];
    Unpack(argb, value);
    context->MakeCurrent();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, value);
    ++stateCalls;
    return GraphicsResult::Ok;
}

namespace {
void Switch(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace

GraphicsResult GraphicsDevice::SwitchCapability(unsigned capability, bool on)
{
    context->MakeCurrent();
    Switch(capability, on);
    ++stateCalls;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetLighting(bool on)
{
    return SwitchCapability(GL_LIGHTING, on);
}

GraphicsResult GraphicsDevice::SetNormalizeNormals(bool on)
{
    return SwitchCapability(GL_NORMALIZE, on);
}

GraphicsResult GraphicsDevice::SetDiffuseFromVertexColor(bool on)
{
    colorVertex = on;
    return GraphicsResult::Ok;
}

GraphicsResult GraphicsDevice::SetAlphaBlend(bool on)
{
    return SwitchCapability(GL_BLEND, on);
}

GraphicsResult GraphicsDevice::SetBlend(BlendFactor source, BlendFactor destination)
{
    // OpenGL 2.1 takes the saturated source alpha only as a source factor;
    // drivers with dual-source blending take it on both sides.
    if (destination == BlendFactor::SourceAlphaSaturate && !saturatedDestination)
        return GraphicsResult::InvalidParams;
    context->MakeCurrent();
    while (glGetError() != GL_NO_ERROR) {}
    glBlendFunc(BlendToGl(source), BlendToGl(destination));
    ++stateCalls;
    return glGetError() == GL_NO_ERROR ? GraphicsResult::Ok : GraphicsResult::InvalidParams;
}

GraphicsResult GraphicsDevice::SetCullMode(CullMode cullMode)
{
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

GraphicsResult GraphicsDevice::SetDepthTest(bool on)
{
    return SwitchCapability(GL_DEPTH_TEST, on);
}

GraphicsResult GraphicsDevice::SetDepthWrite(bool on)
{
    context->MakeCurrent();
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++stateCalls;
    return GraphicsResult::Ok;
}

// ---------------------------------------------------------------- lights

GraphicsResult GraphicsDevice::SetLight(uint32_t index, const DeviceLight& light)
{
    if (index >= lights.size())
        return GraphicsResult::LightSetFailed;
    if (light.type == LightType::Unset)
        return GraphicsResult::InvalidParams;
    lights[index].light = light;
    lights[index].set = true;
    lights[index].changed = true;
    lightPositionsDirty = true;
    return GraphicsResult::Ok;
}

void GraphicsDevice::SendLight(uint32_t index, const DeviceLight& light)
{
    const GLenum id = GL_LIGHT0 + index;
    SendColors([id](GLenum parameter, const float* rgba) { glLightfv(id, parameter, rgba); }, light.ambient,
               light.diffuse, light.specular);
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
}

GraphicsResult GraphicsDevice::EnableLight(uint32_t index, bool on)
{
    if (index >= lights.size())
        return GraphicsResult::LightSetFailed;
    lights[index].enabled = on;
    lightPositionsDirty = true;
    return GraphicsResult::Ok;
}

void GraphicsDevice::SendLightPositions()
{
    // Lights live in world space: OpenGL takes their positions through the
    // model-view matrix current at the call, which is the view alone here.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    ++stateCalls;
    for (uint32_t index = 0; index < lights.size(); ++index) {
        LightSlot& slot = lights[index];
        if (slot.set && slot.changed) {
            SendLight(index, slot.light);
            slot.changed = false;
        }
        if (slot.enabled != slot.enabledSent) {
            Switch(GL_LIGHT0 + index, slot.enabled);
            slot.enabledSent = slot.enabled;
            ++stateCalls;
        }
        if (!slot.set || !slot.enabled)
            continue;
        const DeviceLight& light = slot.light;
        const GLenum id = GL_LIGHT0 + index;
        if (light.type == LightType::Directional) {
            // OpenGL points at the light; the light's direction is where it goes.
            const float position[4] = {-light.direction[0], -light.direction[1], -light.direction[2], 0.0f};
            glLightfv(id, GL_POSITION, position);
        } else {
            const float position[4] = {light.position[0], light.position[1], light.position[2], 1.0f};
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

GraphicsResult GraphicsDevice::StageResult(bool inRange)
{
    return inRange ? GraphicsResult::Ok : GraphicsResult::InvalidParams;
}

GraphicsResult GraphicsDevice::SetTexture(uint32_t stage, DeviceTexture* texture)
{
    return StageResult(stages.SetTexture(stage, texture));
}

GraphicsResult GraphicsDevice::SetTextureFilter(uint32_t stage, TextureFilter mag, TextureFilter min, TextureFilter mip)
{
    return StageResult(stages.SetFilter(stage, mag, min, mip));
}

GraphicsResult GraphicsDevice::SetTextureMaxAnisotropy(uint32_t stage, uint32_t anisotropy)
{
    return StageResult(stages.SetMaxAnisotropy(stage, anisotropy));
}

GraphicsResult GraphicsDevice::SetTextureAddressU(uint32_t stage, TextureAddress address)
{
    return StageResult(stages.SetAddressU(stage, address));
}

GraphicsResult GraphicsDevice::SetTextureAddressV(uint32_t stage, TextureAddress address)
{
    return StageResult(stages.SetAddressV(stage, address));
}

GraphicsResult GraphicsDevice::SetTextureTransformEnabled(uint32_t stage, bool on)
{
    return StageResult(stages.SetTransformEnabled(stage, on));
}

GraphicsResult GraphicsDevice::SetStageColor(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2)
{
    return StageResult(stages.SetColor(stage, op, arg1, arg2));
}

GraphicsResult GraphicsDevice::SetStageAlpha(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2)
{
    return StageResult(stages.SetAlpha(stage, op, arg1, arg2));
}

// ---------------------------------------------------------------- drawing

void GraphicsDevice::PrepareDraw(VertexLayout layout)
{
    if (lightPositionsDirty)
        SendLightPositions();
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
    stages.Prepare(contextId);
}

GraphicsResult GraphicsDevice::DrawIndexed(PrimitiveType type, VertexLayout layout, const void* vertices,
                                           uint32_t vertexCount, const void* indices, uint32_t indexSize,
                                           uint32_t indexCount)
{
    if (frameLost)
        return GraphicsResult::SurfaceLost;
    if (indexCount == 0)
        return GraphicsResult::Ok;
    if (!vertices || !indices || vertexCount == 0 || (indexSize != 2 && indexSize != 4))
        return GraphicsResult::InvalidParams;
    ShowHeldFrame();
    if (WindowGone())
        return GraphicsResult::Ok;
    uint32_t smallest = 0, largest = 0;
    if (indexSize == 2)
        IndexRange<uint16_t>(indices, indexCount, smallest, largest);
    else
        IndexRange<uint32_t>(indices, indexCount, smallest, largest);
    if (largest >= vertexCount)
        return GraphicsResult::InvalidParams;
    context->MakeCurrent();
    PrepareDraw(layout);

    const bool hasColor = layout == VertexLayout::PositionNormalColorUv;
    const GLsizei stride = hasColor ? 36 : 32;
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    const size_t uvOffset = hasColor ? 28 : 24;
    glVertexPointer(3, GL_FLOAT, stride, base);
    glNormalPointer(GL_FLOAT, stride, base + 12);
    if (hasColor) {
        if (!colorArrayOn)
            glEnableClientState(GL_COLOR_ARRAY);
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
        if (colorArrayOn)
            glDisableClientState(GL_COLOR_ARRAY);
        colorArrayOn = false;
        glColor4ub(255, 255, 255, 255);
    }
    // Every stage reads the one pair of texture coordinates.
    for (uint32_t unit = 0; unit < info.textureUnits; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        if (stages.UnitInUse(unit)) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, base + uvOffset);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
    ++drawCalls;
    if (rasterisingSkipped)
        return GraphicsResult::Ok;
    glDrawRangeElements(type == PrimitiveType::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, smallest, largest,
                        GLsizei(indexCount), indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush >= FlushInterval) {
        glFlush();
        lastFlush = now;
    }
    return glGetError() == GL_NO_ERROR ? GraphicsResult::Ok : GraphicsResult::Generic;
}

// ---------------------------------------------------------------- texture bookkeeping

void GraphicsDevice::ForgetTexture(DeviceTexture* texture, bool deleteName)
{
    stages.Forget(texture, contextId);
    if (deleteName && texture->upload.name) {
        context->MakeCurrent();
        glDeleteTextures(1, &texture->upload.name);
    }
}

void GraphicsDevice::DeleteDeferredTextures()
{
    TextureLedger::Instance().DeleteDeferred(contextId);
}

bool GraphicsDevice::DropUpload(DeviceTexture& texture)
{
    if (texture.upload.context != contextId || !texture.upload.name)
        return false;
    glDeleteTextures(1, &texture.upload.name);
    texture.upload = DeviceTexture::Upload();
    return true;
}

void GraphicsDevice::MarkAllTexturesForUpload()
{
    TextureLedger::Instance().ForEachTexture([this](DeviceTexture& texture) {
        std::lock_guard<std::mutex> textureLock(texture.mutex);
        DropUpload(texture);
        texture.dirty = true;
    });
    stages.ForgetBindings();
}

// ---------------------------------------------------------------- seams

void GraphicsDevice::SetHardwareCreationFailsForTests(bool fails)
{
    hardwareCreationFails = fails;
}

int64_t GraphicsDevice::FirstPresentTime()
{
    return firstPresent.load();
}

void GraphicsDevice::PlainClearAndSwapForBenchmarks()
{
    context->MakeCurrent();
    ShowHeldFrame();
    if (!direct)
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context->Swap();
    if (!direct)
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, backBuffer);
}

void GraphicsDevice::LoseFrameForTests()
{
    frameLost = true;
}

void GraphicsDevice::SetDisplayAccessResultForTests(GraphicsResult result)
{
    displayAccessSeam = result;
}

void GraphicsDevice::SetRecoverResultForTests(GraphicsResult result)
{
    recoverSeam = result;
}

} // namespace platform
