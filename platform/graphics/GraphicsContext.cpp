/*
 * Creates an OpenGL context on an SDL window, either a hidden one it owns or one the caller keeps,
 * and offers what a device needs around it: making it current, reading limits, swapping, and
 * copying a picture to another window. The factories acquire the video system, check the thread,
 * set the attributes and then call Open, in that order. Each sets up a half-built object whose
 * destructor undoes just the steps that were reached. The id counter and the two test hooks are
 * shared by the whole process.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/window/VideoSystem.h"
#include "platform/window/X11Connection.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {
// Starts at 1, so the 0 in a fresh DeviceTexture::Upload matches no context, and an id is not
// reused the way a freed pointer can be.
std::atomic<uint64_t> nextContextId{1};
std::function<void()> duringNextCopy;
std::function<void()> afterEachPresent;

// Every context is one more user of the video system, which stays up until its
// last window, input device or context is gone.
bool StartVideo(std::string& error)
{
    if (VideoSystem::Acquire())
        return true;
    error = SDL_GetError();
    return false;
}

void SetAttributes()
{
    // SDL keeps these attributes globally and reads them when a window or context is created, so
    // they must be set before either. Version 2.1 still has the fixed-function state and the
    // single extension string that ReadCapabilities and HasExtension query.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}
} // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::CreateHidden(uint32_t width, uint32_t height, std::string& error)
{
    std::unique_ptr<GraphicsContext> context(new GraphicsContext());
    if (!StartVideo(error))
        return nullptr;
    // Set as soon as the acquire succeeds: from here each early return destroys the context
    // object, and its destructor gives the video system back exactly once.
    context->videoStarted = true;
    if (!VideoSystem::RequireMainThread("GraphicsContext::CreateHidden")) {
        error = "not on the main thread";
        return nullptr;
    }
    SetAttributes();
    // The window is never shown, so it carries no title.
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(width),
                                          static_cast<int>(height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    // Open records the window and its ownership before it tries anything, so on failure the
    // destructor destroys the hidden window too.
    if (!context->Open(window, true, error))
        return nullptr;
    return context;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateCopying(NativeWindowId target, uint32_t width, uint32_t height,
                                                                std::string& error)
{
    std::unique_ptr<GraphicsContext> context = CreateHidden(width, height, error);
    if (context)
        context->copyTarget = target;
    return context;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOn(SDL_Window* window, std::string& error)
{
    std::unique_ptr<GraphicsContext> context(new GraphicsContext());
    if (!window) {
        error = "no window";
        return nullptr;
    }
    if (!StartVideo(error))
        return nullptr;
    context->videoStarted = true;
    if (!VideoSystem::RequireMainThread("GraphicsContext::CreateOn")) {
        error = "not on the main thread";
        return nullptr;
    }
    SetAttributes();
    // Passed as not owned: the caller's window survives both a failed Open and the destructor.
    if (!context->Open(window, false, error))
        return nullptr;
    return context;
}

bool GraphicsContext::Open(SDL_Window* target, bool ownWindow, std::string& error)
{
    window = target;
    ownsWindow = ownWindow;
    // A busy X server now and then refuses a context that it gives on the
    // next request: try a few times before reporting the failure.
    for (int attempt = 0; attempt < 4 && !glContext; ++attempt) {
        // Waits 20, 40 and 60 ms before the second, third and fourth attempt, so a lasting failure
        // costs 120 ms of delay.
        if (attempt > 0)
            SDL_Delay(20u * static_cast<Uint32>(attempt));
        glContext = SDL_GL_CreateContext(window);
    }
    if (!glContext) {
        error = SDL_GetError();
        return false;
    }
    id = nextContextId++;
    return true;
}

GraphicsContext::~GraphicsContext()
{
    // Taken apart on another thread (a fault, reported), the context and its
    // window are left as they are rather than pulled from under the main thread.
    if ((glContext || (window && ownsWindow)) && VideoSystem::RequireMainThread("GraphicsContext::~GraphicsContext")) {
        if (glContext) {
            // A context that is current is released first, so that it is not deleted while still
            // bound to this thread.
            if (SDL_GL_GetCurrentContext() == glContext)
                SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(glContext);
        }
        if (window && ownsWindow)
            SDL_DestroyWindow(window);
    }
    // Comes last because the window and context need the video system while they are taken apart.
    if (videoStarted)
        VideoSystem::Release();
}

void GraphicsContext::MakeCurrent()
{
    if (!VideoSystem::RequireMainThread("GraphicsContext::MakeCurrent"))
        return;
    // Skips a needless switch. The window is compared as well, since the same context can be
    // current on a different one.
    if (SDL_GL_GetCurrentContext() != glContext || SDL_GL_GetCurrentWindow() != window)
        SDL_GL_MakeCurrent(window, glContext);
}

// Needs this context to be current, as the queries go to whichever context is.
void GraphicsContext::ReadCapabilities(GraphicsDeviceInfo& info, uint32_t maxUnits)
{
    auto read = [](GLenum what) {
        // A query that fails leaves value untouched, so it reads as 0, as does a negative answer.
        GLint value = 0;
        glGetIntegerv(what, &value);
        return value > 0 ? static_cast<uint32_t>(value) : 0u;
    };
    // With maxUnits 4, a driver reporting 8 units gives 4 and one reporting 0 gives 1. maxUnits
    // must be at least 1, or the clamp's bounds would cross.
    info.textureUnits = std::clamp<uint32_t>(read(GL_MAX_TEXTURE_UNITS), 1, maxUnits);
    info.maxTextureWidth = info.maxTextureHeight = read(GL_MAX_TEXTURE_SIZE);
    info.maxLights = read(GL_MAX_LIGHTS);
    // The limit may be queried only where one of the extensions exists; 0 stands for no
    // anisotropic filtering.
    info.maxAnisotropy =
        HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")
            ? read(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
            : 0;
}

bool GraphicsContext::HasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t length = std::strlen(name);
    // Only a whole name counts: a search for "GL_EXT_texture" passes over "GL_EXT_texture3D",
    // because the next character is neither a space nor the end, and goes on from there.
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

void GraphicsContext::Swap()
{
    if (!VideoSystem::RequireMainThread("GraphicsContext::Swap"))
        return;
    SDL_GL_SwapWindow(window);
}

void GraphicsContext::CopyToWindow(const uint32_t* pixels, uint32_t width, uint32_t height)
{
    if (!copyTarget || !VideoSystem::RequireMainThread("GraphicsContext::CopyToWindow"))
        return;
    if (duringNextCopy) {
        // The hook is moved out and cleared before it runs, so it fires once and may itself
        // install another for a later copy.
        std::function<void()> action = std::move(duringNextCopy);
        duringNextCopy = nullptr;
        action();
    }
    X11Connection::PutPicture(copyTarget, pixels, int(width), int(height));
}

void GraphicsContext::DuringNextCopyForTests(std::function<void()> action)
{
    duringNextCopy = std::move(action);
}

void GraphicsContext::AfterEachPresentForTests(std::function<void()> action)
{
    // Unlike the copy hook this one stays and runs at each FramePresented until it is replaced; an
    // empty function turns it off.
    afterEachPresent = std::move(action);
}

void GraphicsContext::FramePresented()
{
    if (afterEachPresent)
        afterEachPresent();
}

void GraphicsContext::DrawableSize(uint32_t& width, uint32_t& height) const
{
    int w = 0, h = 0;
    // Measured in pixels, which can differ from the window's size on a high-density display.
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = static_cast<uint32_t>(w > 0 ? w : 0);
    height = static_cast<uint32_t>(h > 0 ? h : 0);
}

bool GraphicsContext::Minimised() const
{
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

} // namespace platform
