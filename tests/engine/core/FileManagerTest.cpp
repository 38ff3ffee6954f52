/*
 * Checks how the engine's file manager finds, opens, lists and removes files that lie loose on
 * disk or inside packs. The fixture builds a temporary tree in which "install" is the base folder
 * handed to the manager and "program" stands in for the program folder. Tests that need packs
 * write them first and mount afterwards, because the constructor is what looks for packs; the
 * results are then read back through the manager. The last tests call the free folder functions,
 * whose relative paths land below "program".
 */
#include "engine/core/FileManager.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/PackFile.h"
#include "platform/folders/Folders.h"
#include "tests/engine/core/ThrownMessage.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace fs = std::filesystem;
using VantorEngine::FileBinary;
using VantorEngine::FileError;
using VantorEngine::FileManager;
using VantorEngine::FileTextual;
using VantorEngine::Log;
using VantorEngine::MemoryManager;

class FileManagerTest : public ::testing::Test {
protected:
    FileManagerTest() { platform::OverrideProgramFolder(temp.Path() + "/program"); }
    // A destructor's body runs before the members are destroyed, so the override stops naming
    // temp's path while temp still exists.
    ~FileManagerTest() override { platform::OverrideProgramFolder(""); }

    // Writes a pack below the installation folder (host path relative to it).
    void Pack(const std::string& hostPath, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        ContentKit::PackWriter writer;
        for (const auto& [name, bytes] : entries)
            writer.Add(name, bytes);
        temp.Write("install/" + hostPath, writer.Build());
    }
    std::string Base() const { return temp.Path() + "/install"; }
    std::unique_ptr<FileManager> Mount(const std::string& packFolder = "Data")
    {
        // The manager gets the addresses of the fixture's log and memory, so it must be gone
        // before the fixture is; the tests hold it in a local for that reason.
        return std::make_unique<FileManager>(&log, &memory, Base(), packFolder);
    }
    static std::string Contents(FileManager& files, const std::string& path)
    {
        // The caller owns the raw pointer that OpenBinary returns. A file that cannot be opened
        // throws FileError here, so a null result needs no check.
        std::unique_ptr<FileBinary> file(files.OpenBinary(path, false, false));
        std::string bytes(static_cast<size_t>(file->size), '\0');
        file->Read(file->size, bytes.data());
        return bytes;
    }
    std::vector<std::string> MountedNames(const FileManager& files) const
    {
        // Cutting off the base leaves names that do not depend on the temporary folder. The
        // manager joins with a backslash, so each name starts with one, as in "\Data\A.pak".
        std::vector<std::string> names;
        for (const auto& pack : files.packs)
            names.push_back(pack->file->path.substr(Base().size()));
        return names;
    }
    int BlocksInUse() const
    {
        int used = 0;
        for (int i = 0; i < MemoryManager::SlotCount; ++i)
            used += memory.slots[i].inUse ? 1 : 0;
        return used;
    }

    // The order matters: memory takes the address of log, so log has to be built before it and
    // destroyed after it.
    TestSupport::TempFolder temp;
    Log log{"", "files", "Test", false, false};
    MemoryManager memory{&log};
};

TEST_F(FileManagerTest, PacksAreMountedInNameOrderWhateverTheirCase)
{
    // The packs are written out of name order, and all four mounted ones hold the same entry, so
    // the text read back tells which pack was searched first. The extension matches in any case,
    // and a folder whose own name matches, sub.pak, is searched too, while e.pak in the plain
    // folder "other" is not found.
    Pack("Data/b.pak", {{"data\\x.txt", "from b"}});
    Pack("Data/A.pak", {{"data\\x.txt", "from A"}});
    Pack("Data/c.PAK", {{"data\\x.txt", "from c"}});
    Pack("Data/sub.pak/d.pak", {{"data\\x.txt", "from d"}});
    Pack("Data/notes.txt", {});
    Pack("Data/other/e.pak", {});
    auto files = Mount();
    EXPECT_EQ(MountedNames(*files),
              (std::vector<std::string>{"\\Data\\A.pak", "\\Data\\b.pak", "\\Data\\c.PAK", "\\Data\\sub.pak\\d.pak"}));
    EXPECT_EQ(Contents(*files, "data\\x.txt"), "from A");
    EXPECT_EQ(log.FrameMessagesCopy().front().text, "Initialization of File Manager...\n");
}

TEST_F(FileManagerTest, ALooseFileWinsOverPacks)
{
    Pack("Packs/a.pak", {{"data\\x.txt", "packed"}});
    temp.Write("install/data/x.txt", "loose");
    auto files = Mount("Packs");
    // The loose file is found in a second spelling as well, so ignoring case is not limited to
    // names inside packs.
    EXPECT_EQ(Contents(*files, "data\\x.txt"), "loose");
    EXPECT_EQ(Contents(*files, "DATA\\X.TXT"), "loose");
}

TEST_F(FileManagerTest, PackNamesIgnoreCaseAndRunsOfBackslashesButNotSlashes)
{
    Pack("Data/a.pak", {{"data\\models\\ship.mlf", "ship"}});
    auto files = Mount();
    // After C++ escaping the request has two and three backslashes in a row; the entry has single
    // ones and still matches.
    EXPECT_EQ(Contents(*files, "Data\\\\Models\\\\\\Ship.MLF"), "ship");
    EXPECT_TRUE(files->Exists("DATA\\models\\\\ship.mlf"));
    EXPECT_FALSE(files->Exists("data/models/ship.mlf"));
    uint32_t size = 0;
    // The size comes back through the second argument, 4 for the bytes "ship"; the last argument
    // may be null when its result is not wanted.
    EXPECT_TRUE(files->FindInPacks("data\\MODELS\\ship.mlf", &size, nullptr));
    EXPECT_EQ(size, 4u);
    // The request says "data" but the message says "Data": that folder exists on disk because the
    // pack lies in it, so its real spelling is used, while "models" does not exist there and stays
    // as given.
    EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { files->OpenBinary("data/models/ship.mlf", false, false); }),
              "Failed to open \"" + Base() + "/Data/models/ship.mlf\" file");
}

TEST_F(FileManagerTest, AnAbsolutePathIsNeverJoinedToTheBaseFolder)
{
    temp.Write("elsewhere/file.bin", "abs");
    auto files = Mount();
    // The path starts with the temporary folder's own slashes and goes on with backslashes; both
    // work as separators on disk.
    EXPECT_EQ(Contents(*files, temp.Path() + "\\elsewhere\\file.bin"), "abs");
    const std::string missing = temp.Path() + "\\elsewhere\\none.bin";
    EXPECT_FALSE(files->Exists(missing));
    EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { files->OpenBinary(missing, false, false); }),
              "Failed to open \"" + temp.Path() + "/elsewhere/none.bin\" file");
}

// Relative names are joined to the base folder with a backslash; what the
// user reads names the file with slashes all through.
TEST_F(FileManagerTest, MessagesNamingAFileShowItsPathWithSlashes)
{
    temp.Write("install/data/short.bin", "abc");
    temp.Write("install/Data/cut.pak", "VTP");
    // Cleared just before mounting, so that the text gathered below holds only what the mount
    // logged.
    log.ClearFrameMessages();
    auto files = Mount();
    std::string logged;
    for (const auto& message : log.FrameMessagesCopy())
        logged += message.text;
    const auto thrown = [](auto call) { return CoreTests::ThrownMessage<FileError>(call); };

    // The calls run while this table is being built, and each entry keeps the message it produced.
    // In the second case short.bin is a file, so no folder of that name can be made; in the third,
    // 8 bytes are asked of a file holding 3; the pack holds 3 bytes where 13 are read.
    const struct {
        const char* what;
        std::string message;
        std::string expected;
    } cases[] = {
        {"a missing file", thrown([&] { files->OpenBinary("data\\models\\none.mlf", false, false); }),
         "Failed to open \"" + Base() + "/data/models/none.mlf\" file"},
        {"a file that cannot be made", thrown([&] { files->OpenBinary("data\\short.bin\\x.bin", true, false); }),
         "Failed to open \"" + Base() + "/data/short.bin/x.bin\" file"},
        {"a file cut short", thrown([&] {
             std::unique_ptr<FileBinary> file(files->OpenBinary("data\\short.bin", false, false));
             char bytes[8];
             file->Read(8, bytes);
         }),
         "Failed to read 8 bytes from \"" + Base() + "/data/short.bin\" file"},
        {"a pack cut short", logged,
         "Initialization of File Manager...\n...Pack file " + Base() + "/Data/cut.pak found...\n......Error: " +
             "Failed to read 13 bytes from \"" + Base() + "/Data/cut.pak\" file!\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message, c.expected) << c.what;
        EXPECT_EQ(c.message.find('\\'), std::string::npos) << c.what;
    }
}

TEST_F(FileManagerTest, TheBaseAndPackFoldersHaveDefaults)
{
    Pack("top.pak", {{"t.txt", "top"}});
    temp.Write("program/Data/p.pak", "not a pack at all");
    auto inBase = Mount("");
    EXPECT_EQ(MountedNames(*inBase), (std::vector<std::string>{"\\top.pak"}));

    log.ClearFrameMessages();
    auto missing = Mount("NoSuchFolder");
    EXPECT_TRUE(missing->packs.empty());
    // The opening message is the only one, so a pack folder that does not exist is passed over
    // without a word in the log.
    ASSERT_EQ(log.FrameMessagesCopy().size(), 1u);

    FileManager program(&log, &memory, "", "Data");
    EXPECT_EQ(program.baseFolder, temp.Path() + "/program");
    EXPECT_TRUE(program.packs.empty()); // its only pack is damaged
}

TEST_F(FileManagerTest, ADamagedPackIsLeftOutAndTheNextOnesAreMounted)
{
    Pack("Data/a.pak", {{"a.txt", "a"}});
    // With 20 bytes this file is long enough for the 13-byte read at which the three-byte pack
    // above fails, so it is refused at a later point.
    temp.Write("install/Data/b.pak", "VTPAK but not really");
    Pack("Data/c.pak", {{"c.txt", "c"}});
    auto files = Mount();
    EXPECT_EQ(MountedNames(*files), (std::vector<std::string>{"\\Data\\a.pak", "\\Data\\c.pak"}));
    EXPECT_EQ(Contents(*files, "c.txt"), "c");
}

TEST_F(FileManagerTest, AFailingPackReadGivesItsMemoryBlockBack)
{
    // A pack over 8 MiB is read from disk at each open: cutting it short after
    // mounting makes the read of its last entry fail.
    Pack("Data/big.pak", {{"big.bin", std::string(9 * 1024 * 1024, 'b')}, {"last.bin", "last"}});
    auto files = Mount();
    ASSERT_EQ(files->packs.size(), 1u);
    // last.bin is stored behind 9 MiB of other data, so its bytes are gone once only 1024 are
    // left, although the mounted pack still lists it.
    fs::resize_file(Base() + "/Data/big.pak", 1024);
    // Counted after mounting, so blocks the mount itself holds do not disturb the comparison.
    const int before = BlocksInUse();
    // There are more failing opens than slots: if each one kept its block, the manager would run
    // out within the loop.
    for (int i = 0; i < MemoryManager::SlotCount + 8; ++i)
        ASSERT_THROW(files->OpenBinary("last.bin", false, false), FileError);
    EXPECT_EQ(BlocksInUse(), before);
}

TEST_F(FileManagerTest, FilesAreListedFromDiskThenFromEachPackOnce)
{
    temp.Write("install/data/fish/a.ini", "");
    temp.Write("install/data/fish/skip.txt", "");
    Pack("Data/1.pak", {{"data\\fish\\a.ini", ""}, {"data\\fish\\b.ini", ""}});
    Pack("Data/2.pak", {{"DATA\\FISH\\B.INI", ""}, {"data\\fish\\c.ini", ""}});
    auto files = Mount();
    std::vector<std::string> list;
    files->ListFiles("data\\fish", "*.ini", list);
    // Disk matches come first with their full path, pack entries under their own name. So a.ini
    // appears twice, as the two strings differ, while B.INI of the second pack is dropped as a
    // repeat of b.ini, whose first spelling stays.
    EXPECT_EQ(list, (std::vector<std::string>{Base() + "\\data\\fish\\a.ini", "data\\fish\\a.ini", "data\\fish\\b.ini",
                                              "data\\fish\\c.ini"}));
}

TEST_F(FileManagerTest, WritingCreatesTheFoldersAndTextComesBack)
{
    auto files = Mount();
    {
        // The inner block destroys the writer, so its text has reached the disk before the file is
        // read back.
        std::unique_ptr<FileTextual> out(files->OpenTextual("user\\new\\settings.ini", true));
        out->WriteString("v_mode 800x600x32");
        out->WriteNewLine();
    }
    EXPECT_EQ(temp.Read("install/user/new/settings.ini"), "v_mode 800x600x32\r\n");
    std::unique_ptr<FileTextual> in(files->OpenTextual("USER\\New\\Settings.ini", false));
    std::string line;
    ASSERT_TRUE(in->ReadLine(line, true, false));
    EXPECT_EQ(line, "v_mode 800x600x32");
}

TEST_F(FileManagerTest, HostPathsFindLooseFilesWhateverTheirCaseAndRemovingDropsThem)
{
    auto files = Mount();
    // Written after mounting, so loose files must be looked up on disk at each call and not from a
    // list made at the start.
    temp.Write("install/User/s.ini", "old");
    EXPECT_EQ(files->HostPath("user\\S.INI"), Base() + "/User/s.ini");
    // A name that does not exist yet keeps the case given.
    EXPECT_EQ(files->HostPath("user\\New.ini"), Base() + "/User/New.ini");
    files->RemoveFile("user\\s.ini");
    EXPECT_FALSE(fs::exists(Base() + "/User/s.ini"));
}

TEST_F(FileManagerTest, FoldersAreCreatedOnlyBeforeEachBackslash)
{
    // The part after the last backslash is taken as a file name and gets no folder.
    VantorEngine::CreateDirectories("made\\a\\b\\file.dat");
    EXPECT_TRUE(fs::is_directory(temp.Path() + "/program/made/a/b"));
    EXPECT_FALSE(fs::exists(temp.Path() + "/program/made/a/b/file.dat"));
    // FileExists also answers true for a folder, and ignores case.
    EXPECT_TRUE(VantorEngine::FileExists("made\\A"));
    EXPECT_FALSE(VantorEngine::FileExists("made\\a\\b\\file.dat"));
}

TEST_F(FileManagerTest, FoldersOfAnyPathLengthAreDeleted)
{
    std::string relative = "deep";
    // The current length goes into each name to keep the names distinct: "deep" has 4 characters,
    // so the first is "..._4", which makes 32, and the next is "..._32".
    while (relative.size() < 400)
        relative += "\\a_rather_long_folder_name_" + std::to_string(relative.size());
    VantorEngine::CreateDirectories(relative + "\\file.dat");
    temp.Write("program/deep/inside.txt", "x");
    ASSERT_TRUE(VantorEngine::FileExists(relative));
    VantorEngine::DeleteFolder("deep");
    EXPECT_FALSE(fs::exists(temp.Path() + "/program/deep"));

    VantorEngine::CreateDirectories(relative + "\\file.dat");
    // Given an absolute path, only the innermost folder goes; its parents stay.
    VantorEngine::DeleteFolder(temp.Path() + "\\program\\" + relative);
    EXPECT_TRUE(fs::exists(temp.Path() + "/program/deep"));
    EXPECT_FALSE(VantorEngine::FileExists(relative));
}

TEST_F(FileManagerTest, FolderListingsMatchTheMaskIgnoringCaseInNameOrder)
{
    for (const char* name : {"b.INI", "a.ini", "c.ini.bak", "x.txt", "sub.ini/d.ini", "sub.ini/e.txt", "other/f.ini"})
        temp.Write(std::string("program/list/") + name, "");
    std::vector<std::string> list;
    VantorEngine::ListFolder("list", "*.ini", list);
    // The folder sub.ini matches the mask and is entered, but the mask also applies inside it,
    // which leaves out e.txt. The folder "other" does not match, so its f.ini is not seen.
    EXPECT_EQ(list, (std::vector<std::string>{"list\\a.ini", "list\\b.INI", "list\\sub.ini\\d.ini"}));
    list.clear();
    // The trailing backslash is not doubled in the results. The mask wants one character before
    // the dot, so c.ini.bak fits, and sub.ini does not and is not entered.
    VantorEngine::ListFolder("list\\", "?.*", list);
    EXPECT_EQ(list, (std::vector<std::string>{"list\\a.ini", "list\\b.INI", "list\\c.ini.bak", "list\\x.txt"}));
    list.clear();
    VantorEngine::ListFolder("missing", "*", list);
    EXPECT_TRUE(list.empty());
}

} // namespace
