#include "platform/window/SystemScreenSaver.h"

#include "platform/window/VideoSystem.h"

#include <SDL.h>

#include <cstring>

namespace platform {

void SystemScreenSaver::Allow(bool allowed)
{
    // Read when video starts: without it the window system turns the
    // desktop's screen saver off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowed ? "1" : "0");
    if (!VideoSystem::IsUp())
        return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool SystemScreenSaver::IsAllowed()
{
    if (VideoSystem::IsUp())
        return SDL_IsScreenSaverEnabled() == SDL_TRUE;
    const char* hint = SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER);
    return hint && std::strcmp(hint, "1") == 0;
}

} // namespace platform
