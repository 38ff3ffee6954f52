#pragma once
// The program's one window: a captioned window centred on the desktop, a
// full-screen window, or a child of a window another program gives (the
// screensaver preview). It turns the window system's messages into engine
// state: the command "exit" for every way of closing, s_stop_engine while the
// window is minimised, and the last key or character typed, which the input
// and the GUI's edit box read.
#include "engine/core/WindowInput.h"

#include "platform/window/NativeWindowId.h"
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Window;
struct WindowSettings;
} // namespace platform

namespace VantorEngine {

class Config;
class Log;
class MemoryManager;

class Window {
public:
    // A parentWindow of 0 makes a top-level window. The icon and cursor ids
    // name resources the host has no use for; they are kept for the record.
    Window(MemoryManager* memoryManager, Config* config, Log* log, const std::string& title,
           platform::NativeWindowId parentWindow, std::uint32_t iconId, std::uint32_t cursorId,
           bool minimizeOnFocusLoss, int width, int height, bool fullscreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The handler of every message of the window: hands it to the single window.
    static platform::MessageResult WindowProc(const platform::Message& message);
    platform::MessageResult HandleMessage(const platform::Message& message);

    // Restyles and resizes a top-level window for a new video mode; a child
    // window is left as it is, and only takes the mode's size as its
    // picture's.
    void SetFullScreen(int screenWidth, int screenHeight, bool fullscreen, int clientWidth, int clientHeight);
    // Once per frame, before the input.
    void Update();
    bool HasFocus() const;
    // True once the other program's window this one is embedded in is gone.
    bool HostWindowGone();
    // True once another program destroyed the window itself (asked of the
    // window system when not known yet): nothing more is asked of it, and
    // its Close message ends the program.
    bool Gone();
    // Keeps v_brightness, v_contrast and v_gamma within [0, 2].
    void ClampGamma();

    Log* log;
    MemoryManager* memoryManager;
    Config* config;
    bool minimizeOnFocusLoss;
    int width;
    int height;
    bool fullscreen;
    std::vector<platform::NativeWindowId> parentChain;
    platform::NativeWindowId parentWindow;
    std::unique_ptr<platform::Window> handle;

    // A key or character message arrived since the input's last end of frame.
    bool inputPending = false;
    // The last input was a character rather than a key.
    bool isChar = false;
    // Virtual-key code of the last key, or UTF-16 code unit of the last character.
    std::uint16_t lastKey = 0;
    // Every key and character of the frame in the order they arrived (the
    // edit box types them all); emptied with inputPending.
    std::vector<WindowInput> frameInput;
    // Keys and characters held back for the next frames, with the input
    // events they came after (TakeFrameInput).
    std::vector<WindowInput> heldInput;

    // The input's step of the frame: the keys and characters held back
    // before and those that arrived since become the frame's, but for those
    // from the input event with the given sequence number on, when the frame
    // stops there (cut), which are held back. inputPending says whether any
    // is the frame's or waits.
    void TakeFrameInput(bool cut, std::uint32_t cutSequence);

    // The one window of the program, which the message handler reaches.
    static Window* current;

private:
    void SetStopEngine(bool stop);
    // Tries again at the default "v_mode" after the requested size failed.
    std::unique_ptr<platform::Window> CreateInDefaultMode(platform::WindowSettings& settings, const std::string& error);
};

// One narrow character in the current locale as one UTF-16 code unit; 'A'
// when the conversion yields nothing.
char16_t CharToWide(char character);

} // namespace VantorEngine
