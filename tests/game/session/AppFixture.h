#pragma once
// The engine services the application's persistence reads and writes through:
// an installation folder and a user-data folder of the test's own, with the
// game's console variables registered (those a profile carries among them).
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace AppTests {

class AppFixture : public ::testing::Test {
protected:
    AppFixture() { TestSupport::RegisterGameVariables(variables, config); }

    // The engine path of the user-data folder, as the game builds it.
    std::string UserData() const { return temp.Path() + "/user\\Maker\\Product"; }
    // Host paths below it.
    std::string UsersDataHost(const std::string& name = "") const
    {
        return temp.File("user/Maker/Product/usersdata") + (name.empty() ? "" : "/" + name);
    }
    std::string ProfileHost(const std::string& fileName) const { return UsersDataHost("profiles/" + fileName); }
    std::string ListHost() const { return UsersDataHost("profiles.pmf"); }

    // Writes bytes to a host path, creating its folders.
    static void WriteBytes(const std::string& hostPath, const std::string& bytes);
    static std::string ReadBytes(const std::string& hostPath);
    // Writes a text file below the installation folder (a host path under it).
    void WriteInstalled(const std::string& relativeHostPath, const std::string& text) const
    {
        WriteBytes(install.File(relativeHostPath), text);
    }
    // Whether a log entry of this kind holds the text.
    bool Logged(VantorEngine::LogMessageType type, const std::string& text) const
    {
        for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy()) {
            if (message.type == type && message.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // Declared before the configuration, which it outlives.
    Corvalid::GameVariables variables;
    TestSupport::TempFolder temp;
    TestSupport::TempFolder install;
    VantorEngine::Log log{temp.Path(), "Test", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    VantorEngine::Config config{"800x600x32", "Test", &log, &memory, &files, temp.File("config"), false, false, true};
};

inline void AppFixture::WriteBytes(const std::string& hostPath, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    ASSERT_NE(file, nullptr) << hostPath;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline std::string AppFixture::ReadBytes(const std::string& hostPath)
{
    std::string bytes;
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

} // namespace AppTests
