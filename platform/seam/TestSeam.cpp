/*
 * Feeds made-up input to the program by putting SDL events in the queue, where they wait until the
 * program reads its events. The variants taking device codes translate them through KeyCodes and
 * go on to the SDL variants. Two pieces of state outlive a call and are shared by all windows: the
 * modifiers held by injected keys and the last reported pointer place. A few methods skip the
 * queue and call the window or GraphicsContext directly.
 */
#include "platform/seam/TestSeam.h"

#include "platform/graphics/GraphicsContext.h"

#include "platform/input/KeyCodes.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace platform {

namespace {

// Built up from injected key presses alone; a modifier pressed and not released stays on later key
// events, for any window.
Uint16 injectedModifiers = KMOD_NONE;
// Where the last motion reported by ReportPointer ended.
bool pointerReported = false;
// Screen coordinates, kept so that the next report can give the movement since this one.
int reportedX = 0, reportedY = 0;

// SDL copies the event into its queue, so callers can build it on their stack.
void Push(SDL_Event& event)
{
    SDL_PushEvent(&event);
}

// KMOD_NONE for ordinary keys makes the update in InjectSdlKey leave the modifiers as they were.
Uint16 ModifierOf(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    case SDL_SCANCODE_RALT:
        return KMOD_RALT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    default:
        return KMOD_NONE;
    }
}

} // namespace

void TestSeam::InjectFocus(const Window& window, bool focused)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.windowID = window.Id();
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
}

void TestSeam::HoldFocus(Window& window, bool focused)
{
    // The window is told at once, while the event reaches the program only when it next reads the
    // queue.
    window.HoldFocus(focused);
    window.NoteFocus(focused);
    InjectFocus(window, focused);
}

void TestSeam::ReleaseFocus(Window& window)
{
    window.ReleaseFocus();
}

void TestSeam::InjectKey(const Window& window, int deviceCode, bool down, bool repeat)
{
    int sdlScancode = KeyCodes::SdlScancode(deviceCode);
    // 0 stands for a device code with no SDL key; nothing is queued for it.
    if (sdlScancode != 0)
        InjectSdlKey(window, sdlScancode, down, repeat);
}

void TestSeam::InjectSdlKey(const Window& window, int sdlScancode, bool down, bool repeat)
{
    SDL_Scancode scancode = static_cast<SDL_Scancode>(sdlScancode);
    // Updated before the event is built, so pressing left Shift already carries KMOD_LSHIFT, an A
    // after it does too, and the release of Shift no longer does. Only the event's own field is
    // set; SDL's modifier state is not changed.
    if (down)
        injectedModifiers |= ModifierOf(scancode);
    else
        injectedModifiers &= static_cast<Uint16>(~ModifierOf(scancode));
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = window.Id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    // The key's meaning in the present layout without modifiers: Shift shows only in mod.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = injectedModifiers;
    Push(event);
}

void TestSeam::InjectText(const Window& window, const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = window.Id();
    // Copies at most 31 bytes into SDL's 32-byte field; the zeroed event supplies the terminator.
    // Longer text is cut there.
    std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
    Push(event);
}

// Gives the relative movement only: x and y stay 0 and the real pointer is not moved, unlike
// MovePointer.
void TestSeam::InjectMouseMotion(const Window& window, int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = window.Id();
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
}

void TestSeam::MovePointer(const Window& window, int dx, int dy)
{
    // In relative mode the event carries dx and dy unchanged and the place SDL last knew; the
    // place kept for ReportPointer is left alone.
    if (SDL_GetRelativeMouseMode() == SDL_TRUE) {
        // The window system holds the pointer still and reports the device's
        // own movement, whole, wherever the pointer is.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.timestamp = SDL_GetTicks();
        event.motion.windowID = window.Id();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        Push(event);
        return;
    }
    // Straight to SDL, not through Cursor: this is the device, not the program.
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    // The screen edge may stop the pointer, and ReportPointer then reports what it really moved:
    // from x 1900 on a screen 1920 wide, a dx of 50 ends at 1919, a movement of 19.
    SDL_WarpMouseGlobal(x + dx, y + dy);
    ReportPointer(window);
}

void TestSeam::ReportPointer(const Window& window)
{
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    // The very first call only records the place and queues nothing, so a test that needs its
    // first movement reported calls this once before moving.
    if (!pointerReported) {
        reportedX = x;
        reportedY = y;
        pointerReported = true;
    }
    if (x == reportedX && y == reportedY)
        return;
    int originX = 0, originY = 0;
    // Starts as the window's point (0, 0) and comes back as its place on the screen.
    window.WindowToScreen(originX, originY);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = window.Id();
    // Last reported at (100, 100), now at (130, 90), window at (50, 40): the event has x 80, y 50,
    // xrel 30 and yrel -10.
    event.motion.x = x - originX;
    event.motion.y = y - originY;
    event.motion.xrel = x - reportedX;
    event.motion.yrel = y - reportedY;
    // Taken over only after the differences are computed; a warp by the program since the last
    // report is thus part of the next movement.
    reportedX = x;
    reportedY = y;
    Push(event);
}

void TestSeam::InjectMouseButton(const Window& window, int deviceButton, bool down)
{
    int sdlButton = KeyCodes::SdlButton(deviceButton);
    if (sdlButton != 0)
        InjectSdlMouseButton(window, sdlButton, down);
}

void TestSeam::InjectSdlMouseButton(const Window& window, int sdlButton, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = window.Id();
    event.button.button = static_cast<Uint8>(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Two quick presses remain two single clicks, since SDL does not count clicks on pushed
    // events.
    event.button.clicks = 1;
    // Where the pointer is now, in the window's coordinates.
    int x = 0, y = 0, originX = 0, originY = 0;
    SDL_GetGlobalMouseState(&x, &y);
    window.WindowToScreen(originX, originY);
    event.button.x = x - originX;
    event.button.y = y - originY;
    Push(event);
}

// Queues two events for one press: the raw X event carrying the server's time, then the SDL button
// event. The SDL event has its own timestamp from SDL's clock, so only the first one carries
// serverTimeMs.
void TestSeam::InjectMouseButton(const Window& window, int deviceButton, bool down, std::uint32_t serverTimeMs)
{
    const int sdlButton = KeyCodes::SdlButton(deviceButton);
    if (sdlButton == 0)
        return;
    // The X event first, as SDL hands it on before the event it makes of it.
    SDL_SysWMmsg message;
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    // The message is a plain local with undefined contents; fields not set below must be 0.
    std::memset(&message.msg.x11.event, 0, sizeof message.msg.x11.event);
    XButtonEvent& xbutton = message.msg.x11.event.xbutton;
    xbutton.type = down ? ButtonPress : ButtonRelease;
    // The leading :: picks the X type, since Window alone is this namespace's class.
    xbutton.window = static_cast<::Window>(window.NativeId());
    xbutton.time = serverTimeMs;
    SDL_GetGlobalMouseState(&xbutton.x_root, &xbutton.y_root);
    // X numbers the wheel directions 4 to 7, so the side buttons come after them: SDL's 4 and 5
    // become 8 and 9, while 1 to 3 are the same in both.
    xbutton.button = static_cast<unsigned int>(sdlButton <= 3 ? sdlButton : sdlButton + 4);
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    event.syswm.timestamp = SDL_GetTicks();
    event.syswm.msg = &message;
    Push(event);
    InjectSdlMouseButton(window, sdlButton, down);
}

void TestSeam::InjectWheel(const Window& window, float notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.windowID = window.Id();
    // Whole notches, cut toward zero: 0.5 gives y 0 and -1.5 gives -1, while preciseY keeps the
    // fraction.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

// Only reports the change: the real window is not closed, minimized, maximized or restored by it.
void TestSeam::InjectWindowEvent(const Window& window, InjectedWindowEvent kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.windowID = window.Id();
    switch (kind) {
    case InjectedWindowEvent::Close:
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case InjectedWindowEvent::Minimized:
        event.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case InjectedWindowEvent::Maximized:
        event.window.event = SDL_WINDOWEVENT_MAXIMIZED;
        break;
    case InjectedWindowEvent::Restored:
        event.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    }
    Push(event);
}

void TestSeam::InjectQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    Push(event);
}

void TestSeam::MakeParentVanish(Window& window)
{
    // Goes straight to the window with no SDL event, so it does not wait for the queue to be read.
    window.NoteParentGone();
}

// The action is handed on, not run here; being moved, it can hold captured state without another
// copy.
void TestSeam::DuringNextEmbeddedPresent(std::function<void()> action)
{
    GraphicsContext::DuringNextCopyForTests(std::move(action));
}

void TestSeam::AfterEachPresent(std::function<void()> action)
{
    GraphicsContext::AfterEachPresentForTests(std::move(action));
}

} // namespace platform
