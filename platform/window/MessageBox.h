#pragma once
// A message box with one OK button, shown by SDL; without a display the text
// goes to the standard error stream. Tests can take the boxes themselves.
#include <functional>
#include <string>

namespace platform {

class Window;

enum class MessageBoxIcon { Error, Warning, Information };

class MessageBox {
public:
    using Sink = std::function<void(const std::string& title, const std::string& text, MessageBoxIcon icon)>;

    // Blocks until the user closes the box.
    static void Show(const std::string& title, const std::string& text, MessageBoxIcon icon = MessageBoxIcon::Error,
                     const Window* owner = nullptr);
    // A box that is not shown after all (the program was asked to end before
    // it could be): while AlsoToStandardError is on, its title and text still
    // go to the standard error stream, as they would have with the box.
    static void Withhold(const std::string& title, const std::string& text);
    // Test seam: every box goes to the sink instead (an empty sink restores the real boxes).
    static void SetSink(Sink sink);
    // While on, every box's title and text also go to the standard error
    // stream, before the box is shown: a program that runs under a host (whose
    // log keeps that stream) and may be ended while its box is open.
    static void AlsoToStandardError(bool on);
};

} // namespace platform
