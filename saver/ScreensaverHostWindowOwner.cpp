#include "saver/ScreensaverHostWindowOwner.h"

#include "game/menus/ScreensaverConfigWindow.h"

#include "platform/signal/TerminationSignal.h"
#include "platform/window/SystemScreenSaver.h"

namespace Corvalid {

ScreensaverHostWindowOwner::ScreensaverHostWindowOwner(GameMode gameMode)
{
    // Before the engine starts video: no screensaver mode may keep the
    // desktop's own screen saver off, and a host's request to end is
    // answered as "exit" from the next frame on.
    platform::SystemScreenSaver::Allow(true);
    platform::TerminationSignal::Install();
    // Start-up runs for seconds without a frame that could poll the signal,
    // and has nothing to save: a host's request to end ends it at once. The
    // application object takes the signal over when it is complete.
    platform::TerminationSignal::EndAtOnce(endsAtOnceDuringStart);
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
