// The default data set as the programs ask for it. The data set is generated
// loose into a folder of the test's own by the kit's program, and compared
// with the installation the build made (some areas packed into Data/*.pak):
// every file the programs' tables name is in both, and the packs give the
// same bytes as the loose files.
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/PackFile.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/TextureManager.h"
#include "game/menus/GUIChangeVideoModeWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/GUIMainMenuBackgroundWindow.h"
#include "game/playfield/GameField.h"
#include "game/playfield/LevelFiles.h"
#include "game/playfield/LevelMapFile.h"
#include "game/scenery/Effects.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/session/ConfigApplier.h"
#include "game/session/LevelManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/LanguageManager.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using VantorEngine::FileManager;

// The installation the build wrote beside the programs.
fs::path DistFolder()
{
    return fs::path(platform::ProgramFolder()) / ".." / "dist";
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The engine path ("data\models\a.mlf") of a file below an installation folder.
std::string EnginePath(const fs::path& root, const fs::path& file)
{
    std::string path = fs::relative(file, root).generic_string();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string ReadAll(FileManager& files, const std::string& path)
{
    std::unique_ptr<VantorEngine::FileBinary> file(files.OpenBinary(path, false, false));
    std::string bytes(size_t(file->size), '\0');
    int32_t got = 0;
    if (file->size > 0)
        file->Read(file->size, bytes.data(), &got);
    return bytes;
}

class DataSetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(DistFolder() / "Data")) << "the build packs part of the data set";
        // The whole data set, loose, from the program the build runs.
        const std::string command =
            std::string(CONTENTKIT_DATASET_PROGRAM) + " '" + loose.Path() + "' > '" + loose.File("run.txt") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        looseFiles = std::make_unique<FileManager>(&log, &memory, loose.Path(), "Data");
        ASSERT_TRUE(looseFiles->packs.empty());
        packedFiles = std::make_unique<FileManager>(&log, &memory, DistFolder().string(), "Data");
        ASSERT_FALSE(packedFiles->packs.empty());
    }

    // A model and what it draws with: its shader library, its octree and
    // every picture of every surface's shader, as the engine loads them.
    void AddModel(const std::string& name)
    {
        const std::string path = "data\\models\\" + name;
        names.insert(path);
        std::string stem = path.substr(0, path.rfind('.'));
        names.insert(stem + ".srf");
        names.insert(stem + ".otf");
        VantorEngine::ModelFile model;
        if (!model.Load(packedFiles.get(), path, 0, &log))
            return;
        for (const auto& surface : model.surfaces) {
            VantorEngine::ShaderDescriptor shader;
            if (!shader.Load(stem + ".srf", surface.shaderEntry, &log, &memory, packedFiles.get(), nullptr))
                continue;
            for (uint32_t s = 0; s < shader.stageCount; ++s)
                AddStage(shader.stages[s]);
        }
    }
    void AddStage(const VantorEngine::ShaderStage& stage)
    {
        using VantorEngine::ShaderStage;
        if (stage.flags & ShaderStage::NoTextures)
            return;
        const uint32_t frames = stage.Numbered() ? std::max<uint32_t>(stage.frameCount, 1) : 1;
        const bool numberedTexture =
            stage.type == ShaderStage::TypeNumberedTextures || stage.type == ShaderStage::TypeNumberedBoth;
        const bool numberedOpacity =
            stage.type == ShaderStage::TypeNumberedOpacity || stage.type == ShaderStage::TypeNumberedBoth;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            AddPicture(numberedTexture ? VantorEngine::Shader::NumberedName(stage.textureName, frame, frames)
                                       : stage.textureName);
            if (!stage.opacityName.empty())
                AddPicture(numberedOpacity ? VantorEngine::Shader::NumberedName(stage.opacityName, frame, frames)
                                           : stage.opacityName);
        }
    }
    void AddPicture(const std::string& name)
    {
        if (!name.empty() && Lower(name) != "32bit")
            names.insert(VantorEngine::TextureManager::TexturePath(name));
    }

    // The names the programs' tables give, read through the installed lists
    // where the code reads a list (languages, fonts, stages and levels).
    void GatherNames()
    {
        // Texts and fonts of every language of the language table.
        GameTools::LanguageManager languages(packedFiles.get());
        ASSERT_EQ(languages.languages.size(), 6u);
        for (const auto& language : languages.languages) {
            names.insert("data\\texts_" + language.code + ".ini");
            const std::string fonts = "data\\fonts_" + language.code + ".ini";
            names.insert(fonts);
            // The fonts file: count, default font, then per font its glyph
            // file, picture, opacity picture and four numbers.
            std::unique_ptr<VantorEngine::FileTextual> file(packedFiles->OpenTextual(fonts, false));
            const int32_t count = file->ReadInt();
            file->ReadInt();
            for (int32_t i = 0; i < count; ++i) {
                std::string glyphs, picture, opacity;
                ASSERT_TRUE(file->ReadToken(glyphs) && file->ReadToken(picture) && file->ReadToken(opacity));
                names.insert(glyphs);
                AddPicture(picture);
                AddPicture(opacity);
                for (int k = 0; k < 4; ++k)
                    file->ReadFloat();
            }
        }
        // Graphics presets.
        for (int quality = 0; quality < 3; ++quality)
            names.insert(Corvalid::ConfigApplier::PresetFile(quality));
        // Sounds and music.
        for (const std::string& sound : GameTools::GameSoundTable::GameSoundNames())
            names.insert(std::string("data\\sounds\\gamesounds\\") + sound + ".ogg");
        for (const std::string& track : GameTools::GameSoundTable::MusicFiles())
            names.insert("data\\sounds\\" + track);
        // Particle systems of the scenery's effects.
        for (const char* effect : Corvalid::Effects::TemplateFiles)
            names.insert(std::string(VantorEngine::ParticleSystem::Folder) + effect);
        // The logos, the loading screen and the menus' fixed models and pictures.
        for (const std::string& picture :
             {Corvalid::GUIFirstScreenWindow::LoadingScreenPicture,
              Corvalid::GUIFirstScreenWindow::PublisherLogoPicture, Corvalid::GUIFirstScreenWindow::MakerLogoPicture,
              Corvalid::GUIChangeVideoModeWindow::Picture})
            AddPicture(picture);
        // The portal's logo is shown only by an installation that has one.
        AddModel(Corvalid::GUIMainMenuBackgroundWindow::ChestModel);
        for (const std::string& logo : Corvalid::GUIMainMenuBackgroundWindow::LogoModels)
            AddModel(logo);
        // Every aquarium tank.
        for (int32_t tank = 0; tank < Corvalid::GUIAquariumWindow::TankCount; ++tank)
            for (const std::string& model : Corvalid::GUIAquariumWindow::TankModelFiles(tank))
                AddModel(model);
        // The level map, the levels' shared tables, and every level of every
        // stage with the field, scenery and lighting it names.
        names.insert(Corvalid::LevelMapFile::Path);
        names.insert(Corvalid::LevelFiles::FloatsPath);
        names.insert(Corvalid::LevelFiles::AnimationsPath);
        Corvalid::LevelManager levels(&log, packedFiles.get());
        ASSERT_GT(levels.GetStageCount(), 0);
        for (int32_t stage = 0; stage < levels.GetStageCount(); ++stage) {
            names.insert(Corvalid::LevelManager::StageListPath(stage));
            ASSERT_GT(levels.GetLevelCount(stage), 0);
            for (int32_t level = 0; level < levels.GetLevelCount(stage); ++level) {
                const Corvalid::LevelInfo& info = levels.GetLevel(stage, level);
                EXPECT_EQ(info.mapPath, Corvalid::LevelManager::MapPath(stage, level));
                names.insert(info.mapPath);
                names.insert(Corvalid::GameField::FilePath(info.fieldFile));
                // The scenery at both detail levels.
                names.insert("data\\environment\\high\\" + info.environmentName);
                names.insert("data\\environment\\low\\" + info.environmentName);
                names.insert("data\\environment\\plants\\" + info.plantsFile);
                names.insert("data\\lighting\\" + info.lightingFile);
            }
        }
        // The fish of the aquarium and the levels.
        std::vector<std::string> fish;
        packedFiles->ListFiles("data\\fish", "*.ini", fish);
        EXPECT_FALSE(fish.empty());
    }

    TestSupport::TempFolder loose;
    VantorEngine::Log log{"", "dataset", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    std::unique_ptr<FileManager> looseFiles;
    std::unique_ptr<FileManager> packedFiles;
    std::set<std::string> names;
};

TEST_F(DataSetFilesTest, EveryFileTheProgramsAskForIsInTheLooseTreeAndInThePackedInstallation)
{
    ASSERT_NO_FATAL_FAILURE(GatherNames());
    EXPECT_GT(names.size(), 250u);
    for (const std::string& name : names) {
        EXPECT_TRUE(looseFiles->Exists(name)) << name << " is not in the generated data set";
        EXPECT_TRUE(packedFiles->Exists(name)) << name << " is not in the installation";
    }
}

TEST_F(DataSetFilesTest, ThePacksGiveTheSameBytesAsTheLooseTree)
{
    // Every generated file reads the same from the installation, loose or packed.
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(loose.File("data"))) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = EnginePath(loose.Path(), entry.path());
        SCOPED_TRACE(name);
        ASSERT_TRUE(packedFiles->Exists(name));
        EXPECT_TRUE(ReadAll(*looseFiles, name) == ReadAll(*packedFiles, name)) << "the bytes differ";
        ++compared;
    }
    EXPECT_GT(compared, 1000u);
    // And every file of every pack is one of the generated ones.
    size_t packed = 0;
    for (const auto& pack : packedFiles->packs) {
        for (const auto& [name, place] : pack->entries) {
            EXPECT_TRUE(looseFiles->Exists(name)) << name << " is only in a pack";
            ++packed;
        }
    }
    EXPECT_GT(packed, 50u);
}

} // namespace
