/*
 * Copies a window's picture from the X server into packed RGB bytes over a connection opened for
 * that one call, with a temporary error handler that turns a missing window into a false return.
 */
#include "platform/seam/WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

bool failed = false;

// Xlib's default handler would end the process on such an error.
int NoteError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

} // namespace

bool WindowPixels::Read(NativeWindowId id, std::vector<uint8_t>& rgb, int& width, int& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(NoteError);
    failed = false;
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, static_cast<Window>(id), &attributes) != 0) {
        XSync(display, False);
        if (!failed)
            image = XGetImage(display, static_cast<Window>(id), 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    // Errors still on their way must reach NoteError before the previous handler is back.
    XSync(display, False);
    XSetErrorHandler(previous);
    // On failure rgb, width and height keep the values the caller had in them.
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            // The mask's trailing zero bits give the shift: a red mask of 0xff0000 has 16, so
            // pixel 0x336699 yields 0x33.
            out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = static_cast<uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

} // namespace platform
