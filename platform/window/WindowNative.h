#pragma once
// For platform code only (the OpenGL device): the SDL window behind a Window,
// on which the device creates its context.
#include "platform/window/Window.h"

namespace platform {

inline SDL_Window* GetSdlWindow(const Window& window)
{
    return window.sdl;
}

} // namespace platform
