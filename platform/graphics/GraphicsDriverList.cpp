/*
 * Builds the list of display drivers from a short-lived hidden OpenGL context. Enumerate takes the
 * desktop's size and depth from SDL, ModesForDesktop turns the size into a sorted list of modes,
 * and the context's renderer string decides whether a hardware device is listed ahead of the
 * software one. The caller's current context is noted before the probe is made and put back after
 * it is gone. File-wide atomics let tests replace the desktop size and force the hardware entry.
 */
#include "platform/graphics/GraphicsDriverList.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsDevice.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace platform {

namespace {
std::atomic<uint32_t> desktopWidthSeam{0};
std::atomic<uint32_t> desktopHeightSeam{0};
std::atomic<bool> listHardwareSeam{false};

// The standard PC display sizes.
const DisplayMode StandardSizes[] = {
    {640, 480, 0},   {800, 600, 0},   {1024, 768, 0},  {1152, 864, 0},  {1280, 720, 0},  {1280, 768, 0},
    {1280, 800, 0},  {1280, 960, 0},  {1280, 1024, 0}, {1360, 768, 0},  {1366, 768, 0},  {1400, 1050, 0},
    {1440, 900, 0},  {1600, 900, 0},  {1600, 1200, 0}, {1680, 1050, 0}, {1920, 1080, 0}, {1920, 1200, 0},
    {2048, 1536, 0}, {2560, 1440, 0}, {2560, 1600, 0}, {3840, 2160, 0},
};

// Looks for the name anywhere in the string, because drivers put versions and other text around
// it; the search is case-sensitive.
bool SoftwareRenderer(const std::string& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "lavapipe"})
        if (renderer.find(name) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::vector<DisplayMode> GraphicsDriverList::ModesForDesktop(uint32_t width, uint32_t height)
{
    std::vector<DisplayMode> modes;
    // Adds a size at both depths and skips a mode already present: 1366 x 768 is both a standard
    // size and a possible desktop, and would otherwise be listed twice.
    auto add = [&modes](uint32_t w, uint32_t h) {
        for (uint32_t bits : {16u, 32u}) {
            const DisplayMode mode{w, h, bits};
            if (std::find(modes.begin(), modes.end(), mode) == modes.end())
                modes.push_back(mode);
        }
    };
    for (const DisplayMode& size : StandardSizes)
        if (size.width <= width && size.height <= height)
            add(size.width, size.height);
    // A desktop too small for 800 x 600 but large enough to show anything
    // still offers 640 x 480 and 800 x 600: full screen scales the picture
    // down into the desktop keeping its shape, with bars where the shapes
    // differ, so a 4:3 interface is never squashed into the desktop's shape.
    if (width >= 640 && height >= 400 && (width < 800 || height < 600)) {
        add(640, 480);
        add(800, 600);
    }
    // The desktop's own size is offered even when it is not a standard one. For 640 x 400 no
    // standard size fits, so the result is 800 x 600, 640 x 480 and 640 x 400, each at 32 and then
    // 16 bits. A size of 0 x 0 gives an empty list.
    if (width > 0 && height > 0)
        add(width, height);
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.width != b.width)
            return a.width > b.width;
        if (a.height != b.height)
            return a.height > b.height;
        return a.bits > b.bits;
    });
    return modes;
}

std::vector<GraphicsDriver> GraphicsDriverList::Enumerate()
{
    std::vector<GraphicsDriver> drivers;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();

    std::string error;
    std::unique_ptr<GraphicsContext> probe = GraphicsContext::CreateHidden(64, 64, error);
    if (!probe)
        return drivers;
    probe->MakeCurrent();

    GraphicsDriver driver;
    // glGetString needs a current context and can return null, so both results are checked before
    // they become strings.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = rendererText ? rendererText : "";
    driver.description = std::string("OpenGL display driver (") + (vendor ? vendor : "") + ")";
    driver.description = driver.description.substr(0, 63);

    SDL_DisplayMode desktop{};
    uint32_t desktopWidth = desktopWidthSeam, desktopHeight = desktopHeightSeam;
    uint32_t desktopBits = 32;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // If either seam is 0 the real size replaces both values, so a half-set pair is not mixed
        // with it.
        if (desktopWidth == 0 || desktopHeight == 0) {
            desktopWidth = static_cast<uint32_t>(desktop.w);
            desktopHeight = static_cast<uint32_t>(desktop.h);
        }
        // A 24-bit desktop renders at 32 bits.
        desktopBits = SDL_BITSPERPIXEL(desktop.format) <= 16 ? 16 : 32;
    }
    driver.desktop = {desktopWidth, desktopHeight, desktopBits};
    driver.modes = ModesForDesktop(desktopWidth, desktopHeight);

    GraphicsDeviceInfo software;
    software.kind = GraphicsDeviceKind::Software;
    software.hardware = false;
    GraphicsContext::ReadCapabilities(software, GraphicsDevice::MaxStages);
    software.name = "OpenGL software device";
    software.description = ("OpenGL on " + renderer).substr(0, 63);

    if (!SoftwareRenderer(renderer) || listHardwareSeam) {
        // Copied after the capabilities were read: both devices report the same ones and differ in
        // kind, hardware flag and name.
        GraphicsDeviceInfo hardware = software;
        hardware.kind = GraphicsDeviceKind::HardwareTransformAndLighting;
        hardware.hardware = true;
        hardware.name = "OpenGL hardware device";
        driver.devices.push_back(hardware);
    }
    driver.devices.push_back(software);
    drivers.push_back(driver);

    // The probe is destroyed first, so that restoring the caller's context is the last change
    // made.
    probe.reset();
    if (previousContext)
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    return drivers;
}

void GraphicsDriverList::SetDesktopSizeForTests(uint32_t width, uint32_t height)
{
    // Stays in force for later Enumerate calls until it is set again.
    desktopWidthSeam = width;
    desktopHeightSeam = height;
}

void GraphicsDriverList::SetListHardwareDeviceForTests(bool list)
{
    listHardwareSeam = list;
}

} // namespace platform
