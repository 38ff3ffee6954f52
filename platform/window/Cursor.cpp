#include "platform/window/Cursor.h"

#include "platform/input/InputHub.h"
#include "platform/window/VideoSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>

namespace platform {

namespace {

std::atomic<int> counter{0};
std::atomic<bool> relativeRequested{false};

// A move of the program's whose motion the window system has not reported
// yet: where it went, by how much it moved the cursor, and when.
struct OwnMove {
    int x, y;
    int dx, dy;
    Uint32 timeMs;
};
// Main thread only.
std::deque<OwnMove> ownMoves;
// A move whose motion never came (the pointer was over no window of ours) is
// forgotten after this long.
constexpr Uint32 OwnMoveLifeMs = 1000;
constexpr std::size_t MaxOwnMoves = 16;

// The pointer's screen position as our windows' events last reported it.
// Main thread only.
bool reportedKnown = false;
int reportedX = 0;
int reportedY = 0;

} // namespace

int Cursor::Show(bool show)
{
    int now = show ? ++counter : --counter;
    VideoSystem::RunOnMainThread(ApplyVisibility);
    return now;
}

int Cursor::DisplayCounter()
{
    return counter;
}

bool Cursor::IsShown()
{
    if (!VideoSystem::IsUp() || !VideoSystem::RequireMainThread("Cursor::IsShown"))
        return counter >= 0;
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool Cursor::GetScreenPosition(int& x, int& y)
{
    if (!VideoSystem::IsUp() || !VideoSystem::RequireMainThread("Cursor::GetScreenPosition"))
        return false;
    if (reportedKnown) {
        x = reportedX;
        y = reportedY;
        return true;
    }
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void Cursor::NoteReportedPosition(int screenX, int screenY)
{
    if (SDL_GetRelativeMouseMode() == SDL_TRUE)
        return;
    reportedKnown = true;
    reportedX = screenX;
    reportedY = screenY;
}

void Cursor::ForgetReportedPosition()
{
    reportedKnown = false;
    ownMoves.clear();
}

void Cursor::SetScreenPosition(int x, int y)
{
    VideoSystem::RunOnMainThread([x, y] {
        if (!VideoSystem::IsUp())
            return;
        int fromX = 0, fromY = 0;
        SDL_GetGlobalMouseState(&fromX, &fromY);
        if (fromX == x && fromY == y)
            return;
        if (ownMoves.size() >= MaxOwnMoves)
            ownMoves.pop_front();
        ownMoves.push_back({x, y, x - fromX, y - fromY, SDL_GetTicks()});
        SDL_WarpMouseGlobal(x, y);
        reportedKnown = true;
        reportedX = x;
        reportedY = y;
    });
}

bool Cursor::TakeOwnMove(int screenX, int screenY, int& dx, int& dy)
{
    const Uint32 now = SDL_GetTicks();
    while (!ownMoves.empty() && now - ownMoves.front().timeMs > OwnMoveLifeMs)
        ownMoves.pop_front();
    auto move = std::find_if(ownMoves.begin(), ownMoves.end(),
                             [&](const OwnMove& m) { return m.x == screenX && m.y == screenY; });
    if (move == ownMoves.end())
        return false;
    // The motion covers every earlier move of ours too, and what the mouse did
    // since the window system last reported the pointer.
    for (auto m = ownMoves.begin(); m != std::next(move); ++m) {
        dx -= m->dx;
        dy -= m->dy;
    }
    ownMoves.erase(ownMoves.begin(), std::next(move));
    return true;
}

bool Cursor::OwnMovePending()
{
    const Uint32 now = SDL_GetTicks();
    while (!ownMoves.empty() && now - ownMoves.front().timeMs > OwnMoveLifeMs)
        ownMoves.pop_front();
    return !ownMoves.empty();
}

void Cursor::ApplyVisibility()
{
    if (VideoSystem::IsUp() && VideoSystem::RequireMainThread("Cursor::ApplyVisibility"))
        SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void Cursor::SetRelativeMode(bool on)
{
    relativeRequested = on;
    VideoSystem::RunOnMainThread(ApplyRelativeMode);
}

bool Cursor::RelativeModeRequested()
{
    return relativeRequested;
}

bool Cursor::IsRelativeMode()
{
    return VideoSystem::IsUp() && SDL_GetRelativeMouseMode() == SDL_TRUE;
}

void Cursor::ApplyRelativeMode()
{
    if (!VideoSystem::IsUp())
        return;
    const bool hold = relativeRequested && InputHub::AnyWindowFocused();
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != hold)
        SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
}

} // namespace platform
