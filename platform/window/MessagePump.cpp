#include "platform/window/MessagePump.h"

#include "platform/input/InputHub.h"
#include "platform/input/KeyCodes.h"
#include "platform/window/Cursor.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"
#include "platform/window/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <deque>
#include <mutex>

namespace platform {

namespace {

std::mutex queueMutex;
std::deque<Message> queue;

void Queue(const Message& message)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(message);
}

// A window of ours embedded in another window of ours (the settings' host
// window): that host, or null.
Window* OwnHost(const Window& embedded)
{
    if (embedded.Kind() != WindowKind::Child || embedded.ParentGoneNoted())
        return nullptr;
    for (Window* host : Window::All())
        if (host != &embedded && host->Kind() != WindowKind::Child && host->NativeId() == embedded.Parent())
            return host;
    return nullptr;
}

// The system's focus is on the embedded window or on its own host.
bool FocusIsWithOwnHost(const Window& embedded)
{
    if (!OwnHost(embedded))
        return false;
    const NativeWindowId focus = X11Connection::FocusWindow();
    return focus != 0 && (focus == embedded.NativeId() || focus == embedded.Parent());
}

Message For(std::uint32_t window, MessageType type)
{
    Message message;
    message.type = type;
    message.window = window;
    return message;
}

Message Command(std::uint32_t window, SystemCommand command)
{
    Message message = For(window, MessageType::SystemCommand);
    message.command = command;
    message.alreadyDone = true;
    return message;
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    Window* window = Window::FromId(event.windowID);
    if (window)
        window->ForgetOrigin();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Queue(For(event.windowID, MessageType::Close));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (window && window->DropsFocusChange(true))
            break;
        if (window)
            window->NoteFocus(true);
        InputHub::OnFocus(event.windowID, true);
        Cursor::ApplyRelativeMode();
        Queue(For(event.windowID, MessageType::FocusGained));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (window && window->DropsFocusChange(false))
            break;
        // A window manager focuses the top-level window a click lands in, so
        // the window of ours embedded there loses the focus to its own host
        // right before the click reaches it; the host hands the focus straight
        // back, and the click counts.
        if (window && FocusIsWithOwnHost(*window))
            break;
        if (window)
            window->NoteFocus(false);
        InputHub::OnFocus(event.windowID, false);
        Cursor::ApplyRelativeMode();
        Queue(For(event.windowID, MessageType::FocusLost));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (window)
            window->NoteMinimized(true);
        Queue(Command(event.windowID, SystemCommand::Minimize));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        Queue(Command(event.windowID, SystemCommand::Maximize));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (window)
            window->NoteMinimized(false);
        Queue(Command(event.windowID, SystemCommand::Restore));
        break;
    default:
        break;
    }
}

// A window manager focuses the window a click lands in, and the system's
// word of the focus may come after the press itself; a window of ours
// embedded in its own host gets the focus only when the host hands it on.
// A press in a window of ours that does not have the focus yet, while the
// system's focus is on that window or on its own host, gives it the focus
// now, so that the press counts. A press while another window keeps the
// focus still counts for nothing.
void TakeFocusForPress(std::uint32_t windowId)
{
    Window* window = Window::FromId(windowId);
    if (!window || InputHub::IsFocused(windowId) || window->DropsFocusChange(true))
        return;
    const NativeWindowId focus = X11Connection::FocusWindow();
    if (focus == 0 || (focus != window->NativeId() && !FocusIsWithOwnHost(*window)))
        return;
    if (focus != window->NativeId())
        X11Connection::Focus(window->NativeId());
    window->NoteFocus(true);
    InputHub::OnFocus(windowId, true);
    Cursor::ApplyRelativeMode();
}

bool IsSystemKey(const SDL_KeyboardEvent& event, int virtualKey)
{
    return (event.keysym.mod & KMOD_ALT) != 0 || virtualKey == VirtualKey::Alt || virtualKey == VirtualKey::F10;
}

// The key whose press (or repeat) came last: the typed text that follows is its.
int typingKey = 0;

void TranslateKey(const SDL_KeyboardEvent& event)
{
    bool down = event.type == SDL_KEYDOWN;
    InputHub::OnKey(event.windowID, event.keysym.scancode, event.keysym.sym, down, event.repeat != 0, event.timestamp);
    const int deviceKey = KeyCodes::DeviceCode(event.keysym.scancode);
    if (down)
        typingKey = deviceKey;
    else if (typingKey == deviceKey)
        typingKey = 0;
    int virtualKey = KeyCodes::VirtualKeyCode(event.keysym.scancode, event.keysym.sym);
    if (virtualKey == 0)
        return;
    Message message;
    message.window = event.windowID;
    message.key = virtualKey;
    message.sequence = InputHub::LastSequence();
    message.deviceKey = deviceKey;
    if (IsSystemKey(event, virtualKey))
        message.type = down ? MessageType::SystemKeyDown : MessageType::SystemKeyUp;
    else
        message.type = down ? MessageType::KeyDown : MessageType::KeyUp;
    Queue(message);
}

// One Character message per UTF-16 code unit of the typed text.
void TranslateText(const SDL_TextInputEvent& event)
{
    const unsigned char* text = reinterpret_cast<const unsigned char*>(event.text);
    for (std::size_t i = 0; text[i] != 0;) {
        unsigned char lead = text[i];
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        ++i;
        for (int k = 0; k < extra && text[i] != 0; ++k, ++i)
            code = (code << 6) | (text[i] & 0x3F);
        Message message = For(event.windowID, MessageType::Character);
        message.sequence = InputHub::LastSequence();
        message.deviceKey = typingKey;
        if (code >= 0x10000) {
            code -= 0x10000;
            message.character = static_cast<char16_t>(0xD800 + (code >> 10));
            Queue(message);
            message.character = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            message.character = static_cast<char16_t>(code);
        }
        Queue(message);
    }
}

// Movement is what the mouse did: the program's own cursor moves are taken out.
void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    int dx = event.xrel, dy = event.yrel;
    if (Window* window = Window::FromId(event.windowID)) {
        int x = event.x, y = event.y;
        window->WindowToScreen(x, y);
        // Motion from before one of the program's own moves, still on its
        // way, says nothing of where the pointer is now.
        const bool ownMovePending = Cursor::OwnMovePending();
        if (Cursor::TakeOwnMove(x, y, dx, dy) || !ownMovePending)
            Cursor::NoteReportedPosition(x, y);
    }
    InputHub::OnMouseMotion(event.windowID, dx, dy, event.timestamp);
}

// SDL stamps an event when the program takes it from the system's queue,
// which is a whole frame late when frames are slow; the X server stamps a
// button press or release when it happens, and says where the pointer was.
// The X event comes just before the SDL events made from it: its time and
// place are kept for the button's one.
struct ServerButtonTime {
    bool valid = false;
    int sdlButton = 0;
    bool down = false;
    std::uint32_t timeMs = 0;
    int screenX = 0;
    int screenY = 0;
    NativeWindowId window = 0;
};
ServerButtonTime serverButton;

// A window of ours that another program destroyed closes as when the user
// closes it, once. An embedded window that went with its parent is told so
// by ParentGone alone (CheckParents).
void CloseDestroyed(NativeWindowId native)
{
    for (Window* window : Window::All()) {
        if (window->NativeId() != native || window->IsDestroyed())
            continue;
        if (window->Kind() == WindowKind::Child &&
            (window->ParentGoneNoted() || X11Connection::HasVanished(window->Parent())))
            continue;
        window->NoteDestroyed();
        Queue(For(window->Id(), MessageType::Close));
    }
}

// A button of the window's, with the X server's time and place when they
// are known, or else the time SDL took it and its place in the window.
void PassOnButton(std::uint32_t windowId, int sdlButton, bool down, const ServerButtonTime& server,
                  std::uint32_t takenMs, int windowX, int windowY)
{
    if (down)
        TakeFocusForPress(windowId);
    const bool fromServer = server.valid && server.sdlButton == sdlButton && server.down == down;
    // Where the pointer was when the button changed: as the X server says,
    // or else at the event's place in the window. Not known while relative
    // mode holds the pointer, which is then nowhere the player sees.
    int x = fromServer ? server.screenX : windowX;
    int y = fromServer ? server.screenY : windowY;
    if (!fromServer) {
        if (Window* window = Window::FromId(windowId))
            window->WindowToScreen(x, y);
    }
    const bool placed = SDL_GetRelativeMouseMode() != SDL_TRUE;
    if (fromServer)
        InputHub::OnMouseButton(windowId, sdlButton, down, server.timeMs, EventClock::Server, placed, x, y);
    else
        InputHub::OnMouseButton(windowId, sdlButton, down, takenMs, EventClock::Taken, placed, x, y);
}

// SDL keeps its own word of which buttons are down and makes no event of a
// press for a button it holds down. A release it never saw leaves it so: the
// button let go while the window was gone (minimised with the press's hold on
// the pointer) went to another window. The X server's press is the user's
// all the same, and it counts. It is known to have made no event once the
// next X event comes, or the system's queue is empty, with no button event
// taken for it in between.
void PassOnUnmatchedPress()
{
    const ServerButtonTime server = serverButton;
    serverButton = ServerButtonTime();
    if (!server.valid || !server.down)
        return;
    for (Window* window : Window::All()) {
        if (window->NativeId() != server.window || window->IsDestroyed())
            continue;
        PassOnButton(window->Id(), server.sdlButton, true, server, server.timeMs, 0, 0);
        return;
    }
}

void NoteSystemEvent(const SDL_SysWMmsg* message)
{
    PassOnUnmatchedPress();
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& xevent = message->msg.x11.event;
    if (xevent.type == DestroyNotify) {
        CloseDestroyed(xevent.xdestroywindow.window);
        return;
    }
    if (xevent.type != ButtonPress && xevent.type != ButtonRelease)
        return;
    // X's buttons 4 to 7 are wheel steps; SDL numbers 1 to 3 as X does and
    // 8 and up as its side buttons from 4.
    const unsigned int button = xevent.xbutton.button;
    if (button >= 4 && button <= 7)
        return;
    serverButton.valid = true;
    serverButton.sdlButton = button <= 3 ? int(button) : int(button) - 4;
    serverButton.down = xevent.type == ButtonPress;
    serverButton.timeMs = static_cast<std::uint32_t>(xevent.xbutton.time);
    serverButton.screenX = xevent.xbutton.x_root;
    serverButton.screenY = xevent.xbutton.y_root;
    serverButton.window = xevent.xbutton.window;
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const ServerButtonTime server = serverButton;
    serverButton = ServerButtonTime();
    PassOnButton(event.windowID, event.button, down, server, event.timestamp, event.x, event.y);
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        Queue(For(0, MessageType::Quit));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            TranslateMotion(event.motion);
        break;
    case SDL_SYSWMEVENT:
        NoteSystemEvent(event.syswm.msg);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL: {
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        InputHub::OnMouseWheel(event.wheel.windowID,
                               static_cast<std::int32_t>(std::lround(notches * WheelUnitsPerNotch)),
                               event.wheel.timestamp);
        break;
    }
    default:
        break;
    }
}

// An embedded window learns here that its parent was destroyed, once.
void CheckParents()
{
    for (Window* window : Window::All()) {
        if (window->Kind() != WindowKind::Child || window->ParentGoneReported())
            continue;
        if (!X11Connection::SawDestroyed(window->Parent()) && !window->ParentGoneNoted())
            continue;
        window->NoteParentGone();
        window->MarkParentGoneReported();
        Queue(For(window->Id(), MessageType::ParentGone));
    }
}

// A window of ours embedded in another window of ours (the settings' host
// window) takes the focus whenever its host has it: the host draws nothing
// itself, and the keys and the mouse count only in a focused window. The
// system's focus is asked, not the toolkit's: focus that comes back to the
// host from the embedded window (a window manager focusing the window a
// click lands in, or any program setting the focus on the top-level window)
// is not reported to the host as gained.
void PassFocusToEmbedded()
{
    for (Window* embedded : Window::All()) {
        if (!embedded->IsVisible() || !OwnHost(*embedded))
            continue;
        if (X11Connection::FocusWindow() == embedded->Parent())
            X11Connection::Focus(embedded->NativeId());
    }
}

} // namespace

void MessagePump::CollectSystemEvents()
{
    if (!VideoSystem::IsUp() || !VideoSystem::OnMainThread())
        return;
    VideoSystem::RunQueuedWork();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
    PassOnUnmatchedPress();
    CheckParents();
    PassFocusToEmbedded();
}

bool MessagePump::Peek(Message& message)
{
    CollectSystemEvents();
    std::lock_guard<std::mutex> lock(queueMutex);
    if (queue.empty())
        return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

void MessagePump::Dispatch(const Message& message)
{
    if (message.window == 0) {
        for (Window* window : Window::All())
            window->HandleMessage(message);
        return;
    }
    if (Window* window = Window::FromId(message.window))
        window->HandleMessage(message);
}

void MessagePump::Post(const Message& message)
{
    Queue(message);
}

} // namespace platform
