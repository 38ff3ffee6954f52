#pragma once
// The installed game on a user's desktop (WindowManagerFixture): started as a
// child of the test with its output in "game.txt", its window, and where the
// window manager put that window. A game the test left stopped is continued
// when the test ends.
#include "gametools/RegistryAccess.h"
#include "tests/support/WindowManagerFixture.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace TestSupport {

class GameWindowFixture : public WindowManagerFixture {
protected:
    void SetUp() override
    {
        program = platform::ProgramFolder() + "/../dist/saltmere";
        ASSERT_TRUE(std::filesystem::exists(program)) << program;
        ASSERT_NO_FATAL_FAILURE(WindowManagerFixture::SetUp());
        outputs.push_back("game.txt");
    }

    void TearDown() override
    {
        if (held && game)
            kill(game->Id(), SIGCONT);
    }

    // Starts the game and waits for its window.
    void StartProgram()
    {
        game = std::make_unique<platform::ChildProgram>(program, std::vector<std::string>{}, temp.File("game.txt"));
        ASSERT_TRUE(WaitFor([&] {
            window = desktop.FindWindow(GameTools::ProductName);
            return window != 0 || !game->Running();
        }));
        ASSERT_NE(window, 0u) << Explain();
    }

    // Starts the game (or goes on with the game started), waits for its
    // window and for its log to say the level lists were read; where the
    // window manager put the window.
    void LaunchGame(bool start = true)
    {
        if (start) {
            ASSERT_NO_FATAL_FAILURE(StartProgram());
        }
        const std::string log = UserFile("Saltmere.html");
        ASSERT_TRUE(WaitFor([&] {
            return !game->Running() || temp.Read(log).find("Level Manager: Found") != std::string::npos;
        })) << "the log does not show the level lists read";
        ASSERT_TRUE(game->Running()) << Explain();
        ASSERT_TRUE(desktop.ScreenOrigin(window, left, top));
    }

    // Waits until the box has shown the same picture in a row of looks (a
    // look every 300 ms), or the game has ended; that picture's digest.
    void WaitUntilStill(const ScreenBox& box, int looks, uint64_t& digest)
    {
        int same = 0;
        ASSERT_TRUE(WaitFor([&] {
            const uint64_t now = Look(box);
            same = now == digest ? same + 1 : 1;
            digest = now;
            if (same >= looks || !game->Running())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return false;
        })) << "the picture did not stand still";
    }

    std::unique_ptr<platform::ChildProgram> game;
    std::string program;
    platform::NativeWindowId window = 0;
    int left = 0, top = 0;
    // The test stopped the game (SIGSTOP) and has not continued it.
    bool held = false;
};

} // namespace TestSupport
