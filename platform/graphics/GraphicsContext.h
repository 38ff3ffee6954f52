#pragma once
// An OpenGL 2.1 compatibility context on an SDL window, with the window when
// the context made it itself. Used inside the graphics module only.
#include "platform/graphics/GraphicsDeviceInfo.h"
#include "platform/window/NativeWindowId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GraphicsContext {
public:
    // A hidden window of the given size with its own context. Null when the
    // display or OpenGL is missing; `error` says why.
    static std::unique_ptr<GraphicsContext> CreateHidden(uint32_t width, uint32_t height, std::string& error);
    // A context on a window made by someone else (with SDL_WINDOW_OPENGL).
    static std::unique_ptr<GraphicsContext> CreateOn(SDL_Window* window, std::string& error);
    // For a window embedded in another program's window, which that program
    // may destroy at any moment, even half-way through a frame: the driver
    // never draws into it (it does not survive a window going under it).
    // The context draws into a hidden window of the same size, and each
    // shown picture is copied into the embedded window (CopyToWindow).
    static std::unique_ptr<GraphicsContext> CreateCopying(NativeWindowId target, uint32_t width, uint32_t height,
                                                          std::string& error);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Makes this context current on the calling thread (when it is not).
    void MakeCurrent();
    void Swap();
    bool CopiesToWindow() const { return copyTarget != 0; }
    // Shows a picture of the drawable's size in the embedded window: 0xAARRGGBB
    // words, rows bottom first, as read back from the hidden window.
    void CopyToWindow(const uint32_t* pixels, uint32_t width, uint32_t height);
    // The test seam: runs once, in the next copy, between the picture's
    // reading back and its reaching the window.
    static void DuringNextCopyForTests(std::function<void()> action);
    // The test seam: runs after every frame a device has presented, until it
    // is given an empty action. FramePresented is the device's call.
    static void AfterEachPresentForTests(std::function<void()> action);
    static void FramePresented();
    // Fills the capabilities of the current context: texture units (at most
    // `maxUnits`), texture size, lights and anisotropy.
    static void ReadCapabilities(GraphicsDeviceInfo& info, uint32_t maxUnits);
    // Whether the current context offers an OpenGL extension.
    static bool HasExtension(const char* name);
    void DrawableSize(uint32_t& width, uint32_t& height) const;
    bool Minimised() const;
    // Unique over the process's life: textures tell by it where their names live.
    uint64_t Id() const { return id; }
    SDL_Window* Window() const { return window; }

private:
    GraphicsContext() = default;
    bool Open(SDL_Window* target, bool ownWindow, std::string& error);

    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    void* glContext = nullptr;
    bool videoStarted = false;
    NativeWindowId copyTarget = 0;
    uint64_t id = 0;
};

} // namespace platform
