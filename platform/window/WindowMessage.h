#pragma once
// The messages a window receives, in the order they happened, and what its
// handler answers. A handler that answers Default lets the window do the usual
// thing (minimise on a minimise command, and so on); Handled stops it, and when
// the window system had already done it (the user minimised the window), the
// window undoes it.
#include <cstdint>
#include <functional>

namespace platform {

enum class MessageType {
    Close,   // the close button, or the window manager asks the window to close
    Quit,    // the program is asked to end (a termination signal); sent to every window
    KeyDown, // a key went down or repeats; `key` is its virtual-key code
    KeyUp,
    SystemKeyDown, // a key went down while Alt is held, or Alt or F10 itself
    SystemKeyUp,
    Character,     // a typed character; `character` is one UTF-16 code unit
    SystemCommand, // `command` says which
    FocusGained,
    FocusLost,
    ParentGone, // the parent of an embedded window was destroyed
};

enum class SystemCommand {
    None,
    Minimize,
    Maximize,
    Restore,
    Close,
    TaskList,
    ScreenSave, // the screen saver is about to start
    HotKey,
    MonitorPower, // the monitor is about to power down
};

struct Message {
    MessageType type = MessageType::Close;
    std::uint32_t window = 0; // Window::Id of the target; 0 for every window (Quit)
    int key = 0;              // virtual-key code for the key messages
    char16_t character = 0;   // for Character
    SystemCommand command = SystemCommand::None;
    bool alreadyDone = false; // the window system carried out the command already
    // For the key and character messages: the sequence number of the last
    // input event before them (InputEvent.h), so that they can be held back
    // with that event.
    std::uint32_t sequence = 0;
    // For the key and character messages: the device code of the key that
    // made it (a character's is the key last pressed), 0 when none did.
    int deviceKey = 0;
};

enum class MessageResult { Handled, Default };

using MessageHandler = std::function<MessageResult(const Message&)>;

} // namespace platform
