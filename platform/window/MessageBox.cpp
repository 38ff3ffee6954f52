/*
 * Routes a message box to standard error, to a sink or to SDL. The standard error copy, when
 * switched on, is written first, because the real box blocks until closed. A sink then takes the
 * box and ends the call; otherwise SDL shows it, with standard error as the fallback when it
 * cannot.
 */
#include "platform/window/MessageBox.h"

#include "platform/window/WindowNative.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

MessageBox::Sink sink;
bool alsoToStandardError = false;

void WriteToStandardError(const std::string& title, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
}

} // namespace

void MessageBox::Show(const std::string& title, const std::string& text, MessageBoxIcon icon, const Window* owner)
{
    if (alsoToStandardError)
        WriteToStandardError(title, text);
    if (sink) {
        sink(title, text, icon);
        return;
    }
    Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? GetSdlWindow(*owner) : nullptr;
    if (HaveDisplay() && SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), parent) == 0)
        return;
    // Reached without a display or when SDL reports failure; a text already copied at the top is
    // not written twice.
    if (!alsoToStandardError)
        WriteToStandardError(title, text);
}

void MessageBox::Withhold(const std::string& title, const std::string& text)
{
    if (alsoToStandardError)
        WriteToStandardError(title, text);
}

void MessageBox::SetSink(Sink newSink)
{
    sink = std::move(newSink);
}

void MessageBox::AlsoToStandardError(bool on)
{
    alsoToStandardError = on;
}

} // namespace platform
