/*
 * Runs the data set writer on a temporary install folder with a few tiny areas and checks what
 * ends up on disk. Areas() supplies one loose area and one that can be packed; the two failure
 * tests add a third that throws or clashes with another. The packing test reads the results back
 * through the engine's file manager, so the pack is judged by what the engine finds in it. Each
 * test has its own fixture object, and with it its own TempFolder.
 */
#include "tools/contentkit/dataset/DataSetWriter.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using ContentKit::DataSetArea;

// ASSERT_TRUE needs a function returning void, and a failure leaves just this helper, so the
// calling area carries on with its next file.
void WriteFile(const fs::path& root, const std::string& name, const std::string& bytes)
{
    ASSERT_TRUE(ContentKit::WriteFileAtomically((root / name).string(), bytes));
}

std::vector<DataSetArea> Areas()
{
    return {
        {"texts", [](const fs::path& root) { WriteFile(root, "data/texts_en.ini", "[A]\r\nloose\r\n"); }, "data",
         false},
        {"sounds",
         [](const fs::path& root) {
             WriteFile(root, "data/sounds/music/menu.ogg", "packed music");
             WriteFile(root, "data/sounds/gamesounds/hit.ogg", "packed hit");
         },
         "data/sounds", true},
    };
}

class DataSetWriterTest : public ::testing::Test {
protected:
    std::string Read(VantorEngine::FileManager& files, const std::string& name)
    {
        // The helper deletes the opened file itself. The string is sized first and filled with
        // zeros, so a short read shows up as a mismatch with the expected bytes.
        VantorEngine::FileBinary* file = files.OpenBinary(name, false, false);
        std::string bytes(size_t(file->size), '\0');
        int32_t got = 0;
        file->Read(file->size, bytes.data(), &got);
        delete file;
        return bytes;
    }

    TestSupport::TempFolder install;
    VantorEngine::Log log{"", "dataset", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

TEST_F(DataSetWriterTest, PackedAreasGoIntoTheirPackAndTheRestStaysLoose)
{
    // A loose copy left by an earlier run would win over the pack: it goes.
    WriteFile(install.Path(), "data/sounds/music/menu.ogg", "stale loose music");
    ContentKit::WriteDataSet(install.Path(), Areas(), true);

    EXPECT_TRUE(fs::exists(install.File("Data/sounds.pak")));
    EXPECT_FALSE(fs::exists(install.File("data/sounds")));
    EXPECT_FALSE(fs::exists(install.File("Data/.sounds.staging")));
    EXPECT_TRUE(fs::exists(install.File("data/texts_en.ini")));

    VantorEngine::FileManager files(&log, &memory, install.Path(), "Data");
    // The loose folder was just checked to be gone, so "packed music" has to come out of the pack;
    // the stale copy held other bytes.
    EXPECT_EQ(Read(files, "data\\sounds\\music\\menu.ogg"), "packed music");
    EXPECT_EQ(Read(files, "data\\sounds\\gamesounds\\hit.ogg"), "packed hit");
    EXPECT_EQ(Read(files, "data\\texts_en.ini"), "[A]\r\nloose\r\n");
}

TEST_F(DataSetWriterTest, WithoutPackingEveryAreaIsLoose)
{
    ContentKit::WriteDataSet(install.Path(), Areas(), false);
    EXPECT_TRUE(fs::exists(install.File("data/sounds/music/menu.ogg")));
    EXPECT_FALSE(fs::exists(install.File("Data/sounds.pak")));
}

TEST_F(DataSetWriterTest, AFailingAreaFailsTheWholeRun)
{
    std::vector<DataSetArea> areas = Areas();
    areas.push_back({"broken", [](const fs::path&) { throw std::runtime_error("no room"); }, "data/broken", false});
    EXPECT_THROW(ContentKit::WriteDataSet(install.Path(), areas, true), std::runtime_error);
}

TEST_F(DataSetWriterTest, AFileTwoAreasWriteFailsTheRunAndNamesBoth)
{
    std::vector<DataSetArea> areas = Areas();
    areas.push_back({"help",
                     [](const fs::path& root) {
                         // This file clashes with nothing, so its absence afterwards shows that
                         // one clash holds back the harmless files too.
                         WriteFile(root, "data/own.txt", "help's own");
                         // Differs from the sounds area's data/sounds/music/menu.ogg in letter
                         // case alone, so the clash must be found regardless of case.
                         WriteFile(root, "data/Sounds/Music/Menu.ogg", "a second menu music");
                     },
                     "data", false});
    try {
        ContentKit::WriteDataSet(install.Path(), areas, true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("data/Sounds/Music/Menu.ogg"), std::string::npos) << message;
        EXPECT_NE(message.find("sounds and the help"), std::string::npos) << message;
    }
    // Nothing of the run was installed.
    EXPECT_FALSE(fs::exists(install.File("data/own.txt")));
    EXPECT_FALSE(fs::exists(install.File("Data/sounds.pak")));
}

} // namespace
