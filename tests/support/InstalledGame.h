#pragma once
// The game installed for one test inside the test's own folder: the program
// folder "program", the shared data folder "data" (the settings file below
// it), the user's configuration folder "config" and the registry's two files
// point there while it lives, and back to the machine's own when it ends,
// however the test ends. The test puts the data the game reads in place.
#include "gametools/RegistryAccess.h"
#include "platform/folders/Folders.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace TestSupport {

class InstalledGame {
public:
    explicit InstalledGame(const TempFolder& temp) : temp(temp), build(platform::ProgramFolder() + "/../dist")
    {
        std::filesystem::create_directories(temp.File("program"));
        std::filesystem::create_directories(temp.File("config/saltmere"));
        platform::OverrideProgramFolder(temp.File("program"));
        platform::OverrideCommonAppDataFolder(temp.File("data"));
        platform::OverrideUserConfigFolder(temp.File("config"));
        platform::SetRegistryFiles(temp.File("program/registry.txt"), temp.File("config/saltmere/registry.txt"));
    }
    ~InstalledGame()
    {
        platform::OverrideProgramFolder("");
        platform::OverrideCommonAppDataFolder("");
        platform::OverrideUserConfigFolder("");
        platform::SetRegistryFiles("", "");
    }
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;

    // The data set the build wrote beside the programs, a folder of it
    // ("data", the loose files, or "Data", the packs) copied below the test's
    // folder ("program/data" unless the target says otherwise). False when
    // the build has no such folder.
    bool CopyFromBuild(const std::string& folder = "data", const std::string& target = "program") const
    {
        const std::filesystem::path from = std::filesystem::path(build) / folder;
        if (!std::filesystem::exists(from))
            return false;
        std::filesystem::copy(from, temp.File(target + "/" + folder), std::filesystem::copy_options::recursive);
        return true;
    }
    // The data set installed apart from the program, in "install", which the
    // registry names as the game's installation folder.
    bool InstallApart() const
    {
        std::filesystem::create_directories(temp.File("install"));
        return CopyFromBuild("data", "install") &&
               platform::Registry::CreateKey(platform::RegistryRoot::LocalMachine, GameTools::ProductKey()) &&
               platform::Registry::WriteString(platform::RegistryRoot::LocalMachine, GameTools::ProductKey(),
                                               "InstallPath", temp.File("install"));
    }
    // The settings file the game reads at its start.
    void WriteSettings(const std::string& lines) const { temp.Write(SettingsFile, lines); }

    // The settings file, below the test's folder.
    static constexpr const char* SettingsFile = "data/Brindlecraft/Saltmere/Saltmere.ini";

private:
    const TempFolder& temp;
    // The build's programs and data set; taken before the program folder moves.
    const std::string build;
};

} // namespace TestSupport
