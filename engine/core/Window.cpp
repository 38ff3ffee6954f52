#include "engine/core/Window.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include "platform/signal/StopPoint.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"

#include <cstdlib>

namespace VantorEngine {

Window* Window::current = nullptr;

std::unique_ptr<platform::Window> Window::CreateInDefaultMode(platform::WindowSettings& settings,
                                                              const std::string& error)
{
    // A mode the display cannot give (a settings file asking for more than any
    // screen) falls back to the default mode instead of ending the program.
    const std::string defaultMode = config->GetDefaultString("v_mode");
    int32_t defaultWidth = 0, defaultHeight = 0;
    ParseVideoMode(defaultMode, &defaultWidth, &defaultHeight, nullptr);
    if (defaultWidth == width && defaultHeight == height)
        return nullptr;
    log->Warning("The window of " + std::to_string(width) + "x" + std::to_string(height) + " could not be created (" +
                 error + "); the default mode " + defaultMode + " is used");
    config->ResetToDefault("v_mode");
    if (settings.kind != platform::WindowKind::FullScreen) {
        settings.x += (width - defaultWidth) / 2;
        settings.y += (height - defaultHeight) / 2;
    }
    width = defaultWidth;
    height = defaultHeight;
    settings.width = width;
    settings.height = height;
    std::string again;
    return platform::Window::Create(settings, &again);
}

Window::Window(MemoryManager* memoryManager, Config* config, Log* log, const std::string& title,
               platform::NativeWindowId parentWindow, std::uint32_t iconId, std::uint32_t cursorId,
               bool minimizeOnFocusLoss, int width, int height, bool fullscreen)
    : log(log), memoryManager(memoryManager), config(config), minimizeOnFocusLoss(minimizeOnFocusLoss), width(width),
      height(height), fullscreen(fullscreen), parentWindow(parentWindow)
{
    log->Message(" ");
    log->Message("Window creation:");
    current = this;

    // The host has no window classes: the window's handler is set on the window itself.
    log->Message("...Registering the window class...");

    platform::WindowSettings settings;
    settings.title = title;
    if (parentWindow != 0) {
        settings.kind = platform::WindowKind::Child;
        settings.parent = parentWindow;
        this->fullscreen = false;
        int parentWidth = 0, parentHeight = 0;
        if (platform::Window::GetNativeWindowSize(parentWindow, parentWidth, parentHeight)) {
            this->width = parentWidth;
            this->height = parentHeight;
        }
    } else if (fullscreen) {
        settings.kind = platform::WindowKind::FullScreen;
    } else {
        // Centred on the desktop; negative when the window is larger than the desktop.
        int desktopWidth = 0, desktopHeight = 0;
        platform::Window::GetDesktopSize(desktopWidth, desktopHeight);
        settings.x = (desktopWidth - width) / 2;
        settings.y = (desktopHeight - height) / 2;
    }
    settings.width = this->width;
    settings.height = this->height;

    std::string error;
    handle = platform::Window::Create(settings, &error);
    if (!handle && parentWindow == 0 && config)
        handle = CreateInDefaultMode(settings, error);
    if (!handle)
        log->Fatal("Failed to create window");
    handle->SetMessageHandler(&Window::WindowProc);
    handle->SetTopmost(fullscreen);

    // The drawing surface is the window itself; the render device makes its
    // context on it.
    log->Message("...Creating a device context...");

    handle->Show();
    handle->BringToFront();
    if (parentWindow == 0)
        handle->TakeFocus();
    platform::StopPoint::Reach("window-shown");

    if (fullscreen && parentWindow == 0)
        ClampGamma();

    inputPending = false;
    if (parentWindow != 0)
        parentChain = handle->ParentChain();
}

Window::~Window()
{
    log->Message("\nWindow destroying:");
    log->Message("...Releasing device context...");
    log->Message("...Releasing window...");
    handle.reset();
    log->Message("...Unregistering class...");
    if (current == this)
        current = nullptr;
}

platform::MessageResult Window::WindowProc(const platform::Message& message)
{
    if (!current)
        return platform::MessageResult::Default;
    return current->HandleMessage(message);
}

platform::MessageResult Window::HandleMessage(const platform::Message& message)
{
    using platform::MessageResult;
    using platform::MessageType;
    using platform::SystemCommand;

    switch (message.type) {
    case MessageType::Close:
    case MessageType::Quit:
        // Closing only asks the program to end; the window lives until the engine goes.
        config->ExecuteLine("exit");
        return MessageResult::Handled;
    case MessageType::SystemKeyUp:
        // No system menu from the Alt key.
        return MessageResult::Handled;
    case MessageType::KeyDown:
    case MessageType::SystemKeyDown:
        lastKey = static_cast<std::uint16_t>(message.key);
        isChar = false;
        inputPending = true;
        frameInput.push_back(WindowInput{false, lastKey, message.sequence, message.deviceKey});
        return MessageResult::Default;
    case MessageType::Character:
        if (message.character >= 32) {
            lastKey = static_cast<std::uint16_t>(message.character);
            isChar = true;
            inputPending = true;
            frameInput.push_back(WindowInput{true, lastKey, message.sequence, message.deviceKey});
        }
        return MessageResult::Default;
    case MessageType::SystemCommand:
        switch (message.command) {
        case SystemCommand::Minimize:
            // A child window is never minimised.
            if (parentWindow != 0)
                return MessageResult::Handled;
            SetStopEngine(true);
            return MessageResult::Default;
        case SystemCommand::Maximize:
        case SystemCommand::TaskList:
        case SystemCommand::ScreenSave:
        case SystemCommand::HotKey:
        case SystemCommand::MonitorPower:
            return MessageResult::Handled;
        case SystemCommand::Close:
            config->ExecuteLine("exit");
            return MessageResult::Handled;
        case SystemCommand::Restore:
            if (handle) {
                SetStopEngine(false);
                if (config->engineVariables.v_fullscreen && parentWindow == 0)
                    ClampGamma();
            }
            return MessageResult::Default;
        default:
            return MessageResult::Default;
        }
    default:
        return MessageResult::Default;
    }
}

void Window::TakeFrameInput(bool cut, std::uint32_t cutSequence)
{
    std::vector<WindowInput> arrived = std::move(heldInput);
    arrived.insert(arrived.end(), frameInput.begin(), frameInput.end());
    frameInput.clear();
    heldInput.clear();
    for (const WindowInput& input : arrived) {
        // Sequence numbers run on past their largest value: compared by distance.
        const bool later = cut && static_cast<std::int32_t>(input.sequence - cutSequence) >= 0;
        (later ? heldInput : frameInput).push_back(input);
    }
    inputPending = !frameInput.empty() || !heldInput.empty();
}

void Window::SetStopEngine(bool stop)
{
    config->engineVariables.s_stop_engine = stop;
}

void Window::Update()
{
    // The minimise is posted every frame until it arrives and sets s_stop_engine.
    if (minimizeOnFocusLoss && parentWindow == 0 && !config->engineVariables.s_stop_engine && !HasFocus()) {
        platform::Message minimize;
        minimize.type = platform::MessageType::SystemCommand;
        minimize.window = handle->Id();
        minimize.command = platform::SystemCommand::Minimize;
        platform::MessagePump::Post(minimize);
    }
    if (HostWindowGone())
        config->ExecuteLine("exit");
}

bool Window::HostWindowGone()
{
    return parentWindow != 0 && !handle->ParentExists();
}

bool Window::Gone()
{
    return handle && handle->CheckDestroyed();
}

bool Window::HasFocus() const
{
    return handle->HasFocus();
}

void Window::SetFullScreen(int screenWidth, int screenHeight, bool fullscreen, int clientWidth, int clientHeight)
{
    if (parentWindow != 0) {
        // An embedded window keeps its place and size in the other window; the
        // picture drawn into it (scaled to fit, keeping its shape) is the size
        // the cameras and the pointer count in.
        width = clientWidth;
        height = clientHeight;
        return;
    }
    width = clientWidth;
    height = clientHeight;
    this->fullscreen = fullscreen;
    handle->SetFullScreen(fullscreen);
    if (!fullscreen) {
        handle->SetClientSize(width, height);
        handle->SetPosition((screenWidth - width) / 2, (screenHeight - height) / 2);
    }
    handle->SetTopmost(fullscreen);
    handle->Show();
    handle->TakeFocus();
    // The display mode is never switched on this host, so going back to a
    // window needs no restoring of the desktop's mode.
    if (fullscreen)
        ClampGamma();
}

void Window::ClampGamma()
{
    EngineVariables& variables = config->engineVariables;
    float* values[] = {&variables.v_brightness, &variables.v_contrast, &variables.v_gamma};
    for (float* value : values)
        if (*value > 2.0f)
            *value = 2.0f;
    for (float* value : values)
        if (*value < 0.0f)
            *value = 0.0f;
}

char16_t CharToWide(char character)
{
    wchar_t wide = 0;
    if (std::mbtowc(&wide, &character, 1) <= 0)
        return u'A';
    return static_cast<char16_t>(wide);
}

} // namespace VantorEngine
