#include "saver/ScreensaverHostWindowOwner.h"

#include "game/app/Game.h"
#include "game/menus/ScreensaverConfigWindow.h"

#include "platform/signal/TerminationSignal.h"
#include "platform/window/SystemScreenSaver.h"

namespace Corvalid {

ScreensaverHostWindowOwner::ScreensaverHostWindowOwner(int gameMode)
{
    // Before the engine starts video: no screensaver mode may keep the
    // desktop's own screen saver off, and a host's request to end is
    // answered as "exit" from the next frame on.
    platform::SystemScreenSaver::Allow(true);
    platform::TerminationSignal::Install();
    if (gameMode != GameModeSaverSettings)
        return;
    try {
        configWindow = ScreensaverConfigWindow::Create();
    } catch (...) {
        configWindow = nullptr;
    }
}

ScreensaverHostWindowOwner::~ScreensaverHostWindowOwner()
{
    delete configWindow;
}

} // namespace Corvalid
