#include "platform/window/Cursor.h"

#include "platform/window/VideoSystem.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<int> counter{0};

} // namespace

int Cursor::Show(bool show) {
    int now = show ? ++counter : --counter;
    VideoSystem::RunOnMainThread(ApplyVisibility);
    return now;
}

int Cursor::DisplayCounter() { return counter; }

bool Cursor::IsShown() {
    if (!VideoSystem::IsUp()) return counter >= 0;
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool Cursor::GetScreenPosition(int& x, int& y) {
    if (!VideoSystem::IsUp()) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void Cursor::SetScreenPosition(int x, int y) {
    VideoSystem::RunOnMainThread([x, y] {
        if (VideoSystem::IsUp()) SDL_WarpMouseGlobal(x, y);
    });
}

void Cursor::ApplyVisibility() {
    if (VideoSystem::IsUp()) SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform
