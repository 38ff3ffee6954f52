/*
 * Creates the settings window and answers its messages through a static handler. Create stores the
 * new object in the shared instance pointer before it installs WindowProc, because the handler
 * receives only the message and finds its target there. A failed step clears the pointer and frees
 * the half-made object before throwing, so a caller gets either a shown window or an exception.
 */
#include "game/menus/ScreensaverConfigWindow.h"

#include "engine/core/Error.h"
#include "gametools/RegistryAccess.h"

#include "platform/window/Window.h"

namespace Corvalid {

ScreensaverConfigWindow* ScreensaverConfigWindow::instance = nullptr;

int ScreensaverConfigWindow::CentredStart(int desktopSize, uint32_t clientSize)
{
    const int space = desktopSize - static_cast<int>(clientSize);
    // A desktop no larger than the client area gives 0, never a negative start: 1920 and 495 leave
    // 1425, so 712; 300 and 392 leave -92, so 0.
    return space > 0 ? space / 2 : 0;
}

ScreensaverConfigWindow* ScreensaverConfigWindow::Create()
{
    ScreensaverConfigWindow* made = new ScreensaverConfigWindow();
    instance = made;
    int desktopWidth = 0, desktopHeight = 0;
    if (!platform::Window::GetDesktopSize(desktopWidth, desktopHeight)) {
        instance = nullptr;
        delete made;
        throw VantorEngine::Error("");
    }
    platform::WindowSettings settings;
    settings.title = GameTools::ProductName;
    settings.kind = platform::WindowKind::Windowed;
    settings.width = static_cast<int>(ClientWidth);
    settings.height = static_cast<int>(ClientHeight);
    settings.x = CentredStart(desktopWidth, ClientWidth);
    settings.y = CentredStart(desktopHeight, ClientHeight);
    made->window = platform::Window::Create(settings);
    if (!made->window) {
        instance = nullptr;
        delete made;
        throw VantorEngine::Error("");
    }
    made->window->SetMessageHandler(WindowProc);
    made->window->SetTopmost(false);
    made->window->Show();
    made->window->BringToFront();
    made->window->TakeFocus();
    // Comes last, so a close message handled during the steps above does not count.
    made->closed = false;
    return made;
}

ScreensaverConfigWindow::~ScreensaverConfigWindow()
{
    window.reset();
    // A later Create may have stored another object here; deleting the older one must not cut the
    // newer off from its messages.
    if (instance == this)
        instance = nullptr;
}

platform::NativeWindowId ScreensaverConfigWindow::GetWindowId() const
{
    return window ? window->NativeId() : 0;
}

platform::MessageResult ScreensaverConfigWindow::WindowProc(const platform::Message& message)
{
    using platform::MessageResult;
    using platform::MessageType;
    using platform::SystemCommand;
    ScreensaverConfigWindow* self = instance;
    switch (message.type) {
    case MessageType::Close:
    case MessageType::Quit:
        // With no instance there is no flag to set, yet the message still counts as handled.
        if (self)
            self->closed = true;
        return MessageResult::Handled;
    case MessageType::SystemKeyUp:
        return MessageResult::Handled;
    case MessageType::SystemCommand:
        switch (message.command) {
        case SystemCommand::Close:
            if (self)
                self->closed = true;
            return MessageResult::Handled;
        case SystemCommand::Maximize:
        case SystemCommand::ScreenSave:
        case SystemCommand::TaskList:
        case SystemCommand::HotKey:
        case SystemCommand::MonitorPower:
            return MessageResult::Handled;
        default:
            return MessageResult::Default;
        }
    default:
        return MessageResult::Default;
    }
}

} // namespace Corvalid
