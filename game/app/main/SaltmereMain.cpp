// Entry point of the game program: the program runs from start to end (see
// GameProgram) and its exit code is the process's. Under the screensaver's
// extension this file is not the game and ends at once with 0.
#include "engine/core/StringUtils.h"
#include "game/app/GameProgram.h"

int main()
{
    if (VantorEngine::ToLowerCopy(VantorEngine::GetExtension(VantorEngine::GetExecutableName())) == "scr")
        return 0;
    Corvalid::GameProgram program;
    return program.Run();
}
