// Packs written by the kit are mounted and read back by the engine's reader.
#include "tools/contentkit/writers/PackWriter.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/PackFile.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using VantorEngine::FileBinary;
using VantorEngine::FileManager;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::PackFile;

class PackWriterTest : public ::testing::Test {
protected:
    // The override outlives the fixture unless it is cleared, so the destructor resets it. That
    // happens before temp is destroyed, as members go after the destructor's body.
    PackWriterTest() { platform::OverrideProgramFolder(temp.Path()); }
    ~PackWriterTest() override { platform::OverrideProgramFolder(""); }

    std::string Read(FileManager& files, const std::string& name)
    {
        std::unique_ptr<FileBinary> file(files.OpenBinary(name, false, false));
        // Sized from the entry itself, so an empty entry gives an empty string.
        std::string bytes(static_cast<size_t>(file->size), '\0');
        file->Read(file->size, bytes.data());
        return bytes;
    }

    TestSupport::TempFolder temp;
    Log log{"", "pack", "Test", false, false};
    MemoryManager memory{&log};
};

TEST_F(PackWriterTest, EveryEntryComesBackThroughTheFileManager)
{
    ContentKit::PackWriter writer;
    // Holds every byte value once, among them zero and the line ends, so any text conversion or
    // cut at a zero byte would show.
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    writer.Add("Data\\Models\\Ship.MLF", binary);
    writer.Add("data\\texts_en.ini", "MAIN_MENU_PLAY Play\r\n");
    writer.Add("data\\empty.bin", "");
    // 254 characters is the longest name accepted; the next test has 255 refused.
    writer.Add(std::string(254, 'n'), "longest name");
    ASSERT_TRUE(writer.Write(temp.File("install/Data/content.pak")));

    // The pack must already lie in the Data folder, because the file manager mounts what it finds
    // there when it is built.
    FileManager files(&log, &memory, temp.Path() + "/install", "Data");
    ASSERT_EQ(files.packs.size(), 1u);
    EXPECT_EQ(files.packs[0]->entries.size(), 4u);
    // Stored with capitals and asked for without them; the lookups below do the reverse.
    EXPECT_EQ(Read(files, "data\\models\\ship.mlf"), binary);
    EXPECT_EQ(Read(files, "DATA\\TEXTS_EN.INI"), "MAIN_MENU_PLAY Play\r\n");
    EXPECT_EQ(Read(files, "data\\empty.bin"), "");
    EXPECT_EQ(Read(files, std::string(254, 'N')), "longest name");
}

TEST_F(PackWriterTest, NamesThePackCannotHoldAreRefused)
{
    ContentKit::PackWriter writer;
    writer.Add("a.txt", "");
    // Differs from the first name only in case, which makes it a duplicate, since lookup ignores
    // case.
    EXPECT_THROW(writer.Add("A.TXT", ""), std::invalid_argument);
    EXPECT_THROW(writer.Add("", ""), std::invalid_argument);
    EXPECT_THROW(writer.Add(std::string(255, 'n'), ""), std::invalid_argument);
    // The length of 3 is given because the string would otherwise end at the zero byte and become
    // the valid name "a".
    EXPECT_THROW(writer.Add(std::string("a\0b", 3), ""), std::invalid_argument);
    // A refused name must leave nothing behind in the pack.
    EXPECT_EQ(writer.EntryCount(), 1u);
}

TEST_F(PackWriterTest, AFolderPackedByTheKitMountsWithEveryFile)
{
    temp.Write("tree/data/levels/stages.ini", "1\r\n");
    temp.Write("tree/data/sounds/menu.ogg", std::string(3000, 's'));
    temp.Write("tree/readme.txt", "hello");
    // The result is the number of files packed, counted through all subfolders.
    ASSERT_EQ(ContentKit::PackFolder(temp.File("tree"), temp.File("install/Data/tree.pak")), 3);

    FileManager files(&log, &memory, temp.Path() + "/install", "Data");
    ASSERT_EQ(files.packs.size(), 1u);
    // Entry names are relative to the packed folder and use backslashes, so "tree" is not part of
    // them.
    EXPECT_EQ(Read(files, "data\\levels\\stages.ini"), "1\r\n");
    EXPECT_EQ(Read(files, "data\\sounds\\menu.ogg"), std::string(3000, 's'));
    EXPECT_EQ(Read(files, "readme.txt"), "hello");
    std::vector<std::string> list;
    // The search descends from data into levels, and the pattern keeps out the sound file.
    files.ListFiles("data", "*.ini", list);
    EXPECT_EQ(list, (std::vector<std::string>{"data\\levels\\stages.ini"}));

    // A missing folder is reported as -1, which sets it apart from a count of files.
    EXPECT_EQ(ContentKit::PackFolder(temp.File("no-such-tree"), temp.File("x.pak")), -1);
}

} // namespace
