/*
 * Copies the root window over a connection opened for this one call and unpacks it to three bytes
 * a pixel. The outputs are touched only once the image has been fetched.
 */
#include "platform/seam/ScreenImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

bool ScreenImage::Read(std::vector<std::uint8_t>& rgb, int& width, int& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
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
            // Rows follow each other without padding: at width 100, pixel (5, 2) starts at (200 +
            // 5) * 3 = 615.
            std::uint8_t* out =
                &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            // The mask keeps one channel and the shift brings it down to a byte, for masks of
            // 0xff0000, 0xff00 and 0xff: pixel 0x336699 gives 0x33, 0x66 and 0x99.
            out[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

} // namespace platform
