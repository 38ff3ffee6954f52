#pragma once
// Whether the desktop's own screen saver and display power saving may start
// while our windows are open. The window system keeps them off by default
// (the game is played without touching the input for long stretches); a
// screensaver program must leave them as the desktop has them, or it would
// keep the desktop awake while it is itself the screen saver.
namespace platform {

class SystemScreenSaver {
public:
    // Takes effect at once when video is up, and for every later start of it.
    static void Allow(bool allowed);
    // What the window system does now (video up), or will do when it starts.
    static bool IsAllowed();
};

} // namespace platform
