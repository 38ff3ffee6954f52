#pragma once
// An installation of the built data set, linked file by file below a test's
// home folder ("install"), that the user's registry in that home names, with
// a settings file for a window: the home of a test that damages or takes
// away one file of the installation (remove the link; link it again to put
// it back).
#include "gametools/RegistryAccess.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport {

// False when the data could not be linked.
inline bool LinkInstallation(const TempFolder& home, const std::string& dataSet)
{
    const std::string install = home.File("install");
    std::filesystem::create_directories(install);
    for (const char* data : {"data", "Data"}) {
        if (std::filesystem::exists(dataSet + "/" + data) &&
            std::system(("cp -rs '" + dataSet + "/" + data + "' '" + install + "/'").c_str()) != 0)
            return false;
    }
    home.Write("config/saltmere/registry.txt",
               "V\tSOFTWARE\\" + std::string(GameTools::MakerName) + "\\Saltmere\tInstallPath\tS\t" + install + "\n");
    home.Write("data/" + std::string(GameTools::MakerName) + "/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");
    return true;
}

} // namespace TestSupport
