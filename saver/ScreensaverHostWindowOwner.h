#pragma once
// Owns the settings mode's host window for the screensaver's application
// object. As its first base it is made before the engine, so the engine's
// window can be embedded in the host window, and taken apart after the
// engine, whose window lives inside it. Before anything else it leaves the
// desktop's screen saver on and takes the termination signal over.
#include "game/app/GameMode.h"

namespace Corvalid {

class ScreensaverConfigWindow;

class ScreensaverHostWindowOwner {
public:
    // Makes the host window in the settings mode; a window that cannot be
    // made leaves none (the settings then open in a window of the engine's own).
    explicit ScreensaverHostWindowOwner(GameMode gameMode);
    virtual ~ScreensaverHostWindowOwner();
    ScreensaverHostWindowOwner(const ScreensaverHostWindowOwner&) = delete;
    ScreensaverHostWindowOwner& operator=(const ScreensaverHostWindowOwner&) = delete;

    ScreensaverConfigWindow* configWindow = nullptr;
    // The termination signal ends the process at once until start-up is
    // complete; tests, which are the process, keep it recorded only.
    static inline bool endsAtOnceDuringStart = false;
};

} // namespace Corvalid
