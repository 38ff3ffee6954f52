// Entry point of the game program: the program runs from start to end (see
// GameProgram) and its exit code is the process's. Under the screensaver's
// extension this file is not the game and ends at once with 0. A fatal
// error's message also goes to the standard error stream, before its box
// waits for anyone: read where no one sees the box, and kept by whatever
// started the program.
#include "engine/core/StringUtils.h"
#include "game/app/GameProgram.h"

#include "platform/window/MessageBox.h"

int main()
{
    if (VantorEngine::ToLowerCopy(VantorEngine::GetExtension(VantorEngine::GetExecutableName())) == "scr")
        return 0;
    platform::MessageBox::AlsoToStandardError(true);
    Corvalid::GameProgram program;
    return program.Run();
}
