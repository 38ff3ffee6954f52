#include "engine/render/ScreenCapture.h"

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "platform/folders/Folders.h"
#include "tests/platform/graphics/GraphicsTestDevice.h"
#include "tests/support/AviReadBack.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The installation folder a capture run by another test writes into.
const char* const InstallVariable = "SCREEN_CAPTURE_INSTALL";

using GraphicsTest::Rgb;
using VantorEngine::Image;
using VantorEngine::LogMessageType;

// A 160 x 120 device showing a frame that tells its top from its bottom: the
// lower half in one colour, the upper half in another.
class ScreenCaptureTest : public GraphicsTest::GraphicsDeviceFixture {
protected:
    void SetUp() override
    {
        GraphicsDeviceFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        capture = std::make_unique<VantorEngine::ScreenCapture>(&log, &memory, &files, &config, nullptr, &device);
    }

    void TearDown() override { capture.reset(); }

    // Presents a frame whose lower half is `bottom` and upper half `top` (ARGB).
    void Show(uint32_t bottom, uint32_t top)
    {
        ClearTo(bottom);
        ASSERT_EQ(platform::GraphicsResult::Ok, Rect(-1.0f, 0.0f, 1.0f, 1.0f, 0.5f, top));
        ASSERT_EQ(platform::GraphicsResult::Ok, device->Present(false));
    }

    void Issue(const std::string& command) { config.SetCommandIdle(command, false); }

    std::string Base(const std::string& name) const { return temp.Path() + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Base(name)); }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == LogMessageType::Error)
                errors.push_back(Trimmed(message.text));
        return errors;
    }

    // The log's entries come with line breaks around them.
    static std::string Trimmed(std::string text)
    {
        text.erase(0, text.find_first_not_of('\n'));
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

    bool Logged(const std::string& part) const
    {
        for (const auto& message : log.FrameMessagesCopy())
            if (message.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The picture's pixel at x, y from the bottom-left.
    static Rgb At(const Image& image, uint32_t x, uint32_t y)
    {
        const uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "capture", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path(), ""};
    VantorEngine::Config config{"", "settings", &log, &memory, &files, temp.Path(), false, false, false};
    std::unique_ptr<VantorEngine::ScreenCapture> capture;
};

TEST_F(ScreenCaptureTest, ScreenshotsReadBackInEitherFormatWithTheBottomRowFirst)
{
    struct Case {
        const char* command;
        const char* file;
        int tolerance;
    } cases[] = {
        {"sc_take_screenshot_tga", "ScreenCaptures/picture000.tga", 0},
        {"sc_take_screenshot_jpg", "ScreenCaptures/picture000.jpg", 6},
    };
    Show(0xFF2040C0, 0xFFE0C020);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Issue(c.command);
        capture->Update();
        EXPECT_TRUE(config.IsCommandIdle(c.command)) << "the command is handled";
        EXPECT_FALSE(capture->screenshotPending);
        ASSERT_TRUE(Exists(c.file));

        Image image;
        ASSERT_TRUE(image.Load(&files, &log, &memory, std::string(c.file).replace(14, 1, "\\")));
        EXPECT_EQ(Width, image.width);
        EXPECT_EQ(Height, image.height);
        EXPECT_EQ(24u, image.bitsPerPixel);
        EXPECT_TRUE(GraphicsTest::Near(At(image, 10, 0), {0x20, 0x40, 0xC0}, c.tolerance)) << At(image, 10, 0);
        EXPECT_TRUE(GraphicsTest::Near(At(image, 150, 119), {0xE0, 0xC0, 0x20}, c.tolerance)) << At(image, 150, 119);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenCaptureTest, NumbersAreCountedInTheFolderTheyAreWrittenTo)
{
    // The base folder is neither the program's folder nor the current one:
    // a test made anywhere else would find no file and always write 000.
    temp.Write("ScreenCaptures/picture000.tga", "x");
    temp.Write("ScreenCaptures/picture001.tga", "x");
    temp.Write("ScreenCaptures/picture000.jpg", "x");
    Show(0xFF000000, 0xFFFFFFFF);
    Issue("sc_take_screenshot_tga");
    capture->Update();
    EXPECT_EQ("ScreenCaptures\\picture002.tga", capture->fileName);
    EXPECT_TRUE(Exists("ScreenCaptures/picture002.tga"));
    Issue("sc_take_screenshot_tga");
    capture->Update();
    EXPECT_EQ("ScreenCaptures\\picture003.tga", capture->fileName);
    EXPECT_EQ("x", temp.Read("ScreenCaptures/picture001.tga")) << "nothing is overwritten";
    Issue("sc_take_screenshot_jpg");
    capture->Update();
    EXPECT_EQ("ScreenCaptures\\picture001.jpg", capture->fileName);
}

// The format is set as the settings file or the console sets it: a value
// other than 0 or 1 is said and takes the default, TGA, so every Print Screen
// writes a picture.
TEST_F(ScreenCaptureTest, TheFormatVariableChoosesTheWriter)
{
    struct Case {
        const char* format;
        int32_t formatAfter;
        const char* file;
    } cases[] = {
        {"1", 1, "ScreenCaptures/picture000.jpg"},
        {"-3", 0, "ScreenCaptures/picture000.tga"},
        {"2", 0, "ScreenCaptures/picture001.tga"},
        {"7", 0, "ScreenCaptures/picture002.tga"},
    };
    Show(0xFF000000, 0xFFFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        config.ExecuteLine(std::string("sc_take_screenshot_format ") + c.format);
        // As typed on the console.
        config.ExecuteLine("sc_take_screenshot");
        capture->Update();
        EXPECT_EQ(c.formatAfter, config.engineVariables.sc_take_screenshot_format);
        EXPECT_TRUE(Exists(c.file));
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(Logged("Console variable \"sc_take_screenshot_format\" 2 is out of range, 0 is used"));
}

// A picture that cannot be written is said with the system's reason, and
// both writers name it by its full path: here a file stands where the
// captures folder should be, which no user, root included, may write below.
TEST_F(ScreenCaptureTest, APictureThatCannotBeWrittenIsSaidWithTheReason)
{
    temp.Write("ScreenCaptures", "a file in the folder's place");
    struct Case {
        const char* command;
        std::string said;
    };
    const Case cases[] = {
        {"sc_take_screenshot_tga",
         "Error: Failed to open \"" + Base("ScreenCaptures/picture000.tga") + "\" file: Not a directory!"},
        {"sc_take_screenshot_jpg",
         "Error: Failed to save \"" + Base("ScreenCaptures/picture000.jpg") + "\": Not a directory!"},
    };
    Show(0xFF000000, 0xFFFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        log.ClearFrameMessages();
        Issue(c.command);
        capture->Update();
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(c.said, errors[0]);
    }
    EXPECT_EQ("a file in the folder's place", temp.Read("ScreenCaptures"));
}

// The installation folder an ordinary user may not write in, without its
// captures folder: the folder cannot be made, and that is what both writers
// say, with the folder and the system's reason (the picture's own opening
// would only find its folder missing). The capture runs as the test program
// started again, under the unprivileged account "nobody" when the test runs
// as root, who may write anywhere; it leaves what it said beside the folder.
TEST_F(ScreenCaptureTest, AnInstallationFolderThatCannotBeWrittenInIsSaidWithTheFolderAndTheReason)
{
    TestSupport::TempFolder home;
    const std::string install = home.File("install");
    std::filesystem::create_directories(install);
    // Anyone may look in, nobody may write (root aside).
    std::filesystem::permissions(install, static_cast<std::filesystem::perms>(0555));
    const std::string command = std::string(InstallVariable) + "='" + install +
                                "' '" SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged' '" + home.Path() + "' '" +
                                platform::ProgramPath() +
                                "' --gtest_also_run_disabled_tests "
                                "--gtest_filter=ScreenCaptureTest.DISABLED_IntoTheInstallationOfTheEnvironment >'" +
                                home.File("run.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::permissions(install, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_EQ(0, status) << home.Read("run.txt");

    const std::string said = "Error: Failed to create \"" + install + "/ScreenCaptures\" folder: Permission denied!";
    EXPECT_EQ("sc_take_screenshot_tga\t" + said + "\nsc_take_screenshot_jpg\t" + said + "\n", home.Read("said.txt"))
        << home.Read("run.txt");
    EXPECT_FALSE(std::filesystem::exists(install + "/ScreenCaptures"));
}

// The capture of the test above, as the user it runs as: a screenshot in
// either format into the installation folder its environment names, and the
// errors of each into "said.txt" beside that folder.
TEST_F(ScreenCaptureTest, DISABLED_IntoTheInstallationOfTheEnvironment)
{
    const char* install = std::getenv(InstallVariable);
    ASSERT_NE(nullptr, install) << "run by the test above only";
    VantorEngine::FileManager installFiles{&log, &memory, install, ""};
    VantorEngine::ScreenCapture there(&log, &memory, &installFiles, &config, nullptr, &device);
    Show(0xFF000000, 0xFFFFFFFF);
    std::string said;
    for (const char* command : {"sc_take_screenshot_tga", "sc_take_screenshot_jpg"}) {
        log.ClearFrameMessages();
        Issue(command);
        there.Update();
        for (const std::string& error : Errors())
            said += std::string(command) + "\t" + error + "\n";
    }
    std::ofstream(std::string(install) + "/../said.txt") << said;
}

TEST_F(ScreenCaptureTest, MovieHoldsOneFramePerUpdateWhileRecording)
{
    // The capture folder does not exist yet: starting makes it.
    ASSERT_FALSE(Exists("ScreenCaptures"));
    Show(0xFF2040C0, 0xFFE0C020);
    Issue("sc_start_movie_record");
    capture->Update();
    ASSERT_TRUE(capture->recording);
    EXPECT_EQ("ScreenCaptures\\movie000.avi", capture->fileName);
    Show(0xFF00FF00, 0xFF0000FF);
    capture->Update();
    // A screenshot takes the place of this update's frame.
    Issue("sc_take_screenshot_tga");
    capture->Update();
    capture->Update();
    Issue("sc_stop_movie_record");
    capture->Update();
    EXPECT_FALSE(capture->recording);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Logged("AVI recording is starting..."));
    EXPECT_TRUE(Logged("AVI record finished"));

    const TestSupport::AviMovie movie = TestSupport::ReadAvi(Base("ScreenCaptures/movie000.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(3u, movie.totalFrames);
    ASSERT_EQ(3u, movie.frames.size());
    EXPECT_EQ(Width, movie.width);
    EXPECT_EQ(Height, movie.height);
    EXPECT_EQ(33u, movie.rate);
    EXPECT_EQ(1u, movie.scale);
    EXPECT_EQ("MJPG", movie.compression);
    const std::vector<uint8_t> first = movie.Decode(0);
    ASSERT_EQ(size_t(Width) * Height * 4, first.size());
    auto pixel = [&first](uint32_t x, uint32_t yFromBottom) {
        const uint8_t* p = &first[(size_t(yFromBottom) * Width + x) * 4];
        return Rgb{p[2], p[1], p[0]};
    };
    EXPECT_TRUE(GraphicsTest::Near(pixel(10, 5), {0x20, 0x40, 0xC0}, 6)) << pixel(10, 5);
    EXPECT_TRUE(GraphicsTest::Near(pixel(150, 115), {0xE0, 0xC0, 0x20}, 6)) << pixel(150, 115);
    const std::vector<uint8_t> second = movie.Decode(1);
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second[(5 * Width + 10) * 4 + 1], 200) << "the second frame is the green one";

    // The next movie gets the next number.
    Issue("sc_start_movie_record");
    capture->Update();
    EXPECT_EQ("ScreenCaptures\\movie001.avi", capture->fileName);
}

TEST_F(ScreenCaptureTest, StartingTwiceKeepsOneRecordingAndStoppingIdleDoesNothing)
{
    Show(0xFF000000, 0xFFFFFFFF);
    Issue("sc_stop_movie_record");
    capture->Update();
    EXPECT_FALSE(Logged("AVI"));
    Issue("sc_start_movie_record");
    capture->Update();
    Issue("sc_start_movie_record");
    capture->Update();
    EXPECT_TRUE(capture->recording);
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ("Error: AVI recording was already started!", Errors()[0]);
    capture.reset(); // destruction stops the recording and completes the file
    const TestSupport::AviMovie movie = TestSupport::ReadAvi(Base("ScreenCaptures/movie000.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(2u, movie.totalFrames);
    EXPECT_FALSE(Exists("ScreenCaptures/movie001.avi"));
}

TEST_F(ScreenCaptureTest, FailuresAreLoggedAndStopTheRecording)
{
    Show(0xFF000000, 0xFFFFFFFF);
    Issue("sc_start_movie_record");
    capture->Update();
    capture->Update();
    {
        TestSupport::ScopedSeam failing([] { VantorEngine::AviWriter::SetFrameWritesFailForTests(true); },
                                        [] { VantorEngine::AviWriter::SetFrameWritesFailForTests(false); });
        capture->Update();
    }
    EXPECT_FALSE(capture->recording);
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ("Error: Failed to write to avi stream!", Errors()[0]);
    const TestSupport::AviMovie movie = TestSupport::ReadAvi(Base("ScreenCaptures/movie000.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(2u, movie.totalFrames) << "the file keeps the frames written";

    // Without a device there is nothing to copy: no picture, no movie.
    log.ClearFrameMessages();
    device.reset();
    Issue("sc_take_screenshot_tga");
    Issue("sc_start_movie_record");
    capture->Update();
    EXPECT_FALSE(capture->recording);
    EXPECT_FALSE(Exists("ScreenCaptures/picture000.tga"));
    EXPECT_FALSE(Exists("ScreenCaptures/movie001.avi"));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Error: Failed to print image from screen!", errors[0]);
    EXPECT_EQ("Error: Failed to print image from screen!", errors[1]);
}

} // namespace
