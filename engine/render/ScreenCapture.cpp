/*
 * Turns console commands into picture files and movie frames. Update takes the issued commands,
 * which choose a name and set screenshotPending or recording, and then acts on those flags. Both
 * paths get their pixels from GrabScreen, which fills screenCopy, copyWidth and copyHeight; these
 * stay valid until ReleaseScreenCopy empties the buffer. A failed copy or write ends the recording
 * through StopMovieRecord, so callers test recording again after a copy.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Image.h"

#include "platform/capture/FrameReadBack.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstring>

namespace VantorEngine {

namespace {

const char* const CaptureFolder = "ScreenCaptures";

} // namespace

ScreenCapture::ScreenCapture(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                             Config* newConfig, Window* newWindow,
                             const std::unique_ptr<platform::GraphicsDevice>* newDevice)
    : log(newLog), memoryManager(newMemoryManager), fileManager(newFileManager), config(newConfig), window(newWindow),
      device(newDevice)
{}

ScreenCapture::~ScreenCapture()
{
    StopMovieRecord();
}

bool ScreenCapture::TakeCommand(const std::string& name)
{
    // An issued command is one that is not idle. Setting it idle here makes each issue count once;
    // otherwise it would fire again on the next frame.
    if (config->IsCommandIdle(name))
        return false;
    config->SetCommandIdle(name, true);
    return true;
}

void ScreenCapture::Update()
{
    // The configuration keeps the format to 0 or 1.
    const int32_t formatVariable = config->engineVariables.sc_take_screenshot_format;
    // When several arrive in one frame the last sets the format; one picture is taken.
    if (TakeCommand("sc_take_screenshot")) {
        screenshotPending = true;
        format = formatVariable;
    }
    if (TakeCommand("sc_take_screenshot_tga")) {
        screenshotPending = true;
        format = 0;
    }
    if (TakeCommand("sc_take_screenshot_jpg")) {
        screenshotPending = true;
        format = 1;
    }
    if (screenshotPending)
        TakeScreenshot();
    // Start is handled before stop. If both arrive in one frame while nothing records, the movie
    // is opened and closed again without a frame from this update.
    if (TakeCommand("sc_start_movie_record"))
        StartMovieRecord();
    if (TakeCommand("sc_stop_movie_record"))
        StopMovieRecord();

    if (screenshotPending) {
        // The screenshot takes the place of this update's movie frame.
        Image image;
        if (GrabScreen(&image))
            image.Save(fileManager, fileName);
        image.Free();
        ReleaseScreenCopy();
        screenshotPending = false;
    } else if (recording) {
        GrabScreen(nullptr);
        // GrabScreen's result is not needed here: a failed copy has already cleared recording, and
        // the test keeps the emptied buffer from being written.
        if (recording && !movie.WriteFrame(screenCopy.data(), screenCopy.size())) {
            log->Error("Failed to write to avi stream");
            StopMovieRecord();
        }
        ReleaseScreenCopy();
        ++frameNumber;
    }
}

std::string ScreenCapture::NextFreeName(const std::string& prefix, const std::string& extension) const
{
    // The test and the writers resolve the name against the same base folder.
    std::string name;
    for (int i = 0; i < 1000; ++i) {
        // For example, prefix "movie" and extension "avi" with 000 and 001 taken give
        // "ScreenCaptures\movie002.avi".
        name = std::string(CaptureFolder) + "\\" + prefix + IntToString(i, 3) + "." + extension;
        if (!FileExists(fileManager->FullPath(name)))
            break;
    }
    return name;
}

void ScreenCapture::TakeScreenshot()
{
    const char* extension = format == 0 ? "tga" : format == 1 ? "jpg" : "";
    fileName = NextFreeName("picture", extension);
}

void ScreenCapture::StartMovieRecord()
{
    if (recording) {
        log->Error("AVI recording was already started");
        return;
    }
    fileName = NextFreeName("movie", "avi");
    log->Message("AVI recording is starting...");
    // Set before the first copy, because StopMovieRecord does nothing unless recording is true and
    // a failed copy relies on it to undo the start.
    recording = true;
    frameNumber = 0;
    // The first copy gives the movie its frame size; a failed copy has
    // already stopped the recording.
    if (!GrabScreen(nullptr))
        return;
    const std::string path = fileManager->FullPath(fileName);
    // Must precede Open, which needs the folder to exist.
    CreateDirectories(path);
    if (!movie.Open(path, copyWidth, copyHeight, MovieFramesPerSecond, AviCodec::MotionJpeg)) {
        log->Error("Failed to create avi stream");
        ReleaseScreenCopy();
        StopMovieRecord();
        return;
    }
    ReleaseScreenCopy();
}

void ScreenCapture::StopMovieRecord()
{
    if (!recording)
        return;
    recording = false;
    // The movie may not be open yet when the first copy or Open itself failed, so only an open one
    // is closed.
    if (movie.IsOpen() && !movie.Close())
        log->Error("Failed to write to avi stream");
    log->Message("AVI record finished");
}

bool ScreenCapture::GrabScreen(Image* image)
{
    platform::GraphicsDevice* source = device ? device->get() : nullptr;
    // The size check protects the memcpy below: a 640 by 480 frame must hold 640 * 480 * 4 =
    // 1228800 bytes. The cast to size_t comes first so that the product is not computed in 32
    // bits.
    bool copied =
        source &&
        platform::FrameReadBack::Read(*source, screenCopy, copyWidth, copyHeight) == platform::GraphicsResult::Ok &&
        copyWidth > 0 && copyHeight > 0 && screenCopy.size() == size_t(copyWidth) * copyHeight * 4;
    if (copied && image) {
        // Created with 32 bits per pixel to match screenCopy, so one memcpy fills it. Dropping to
        // 24 bits then removes the unused byte, and the swap turns blue, green, red into red,
        // green, blue.
        image->Create(log, memoryManager, copyWidth, copyHeight, 32, true);
        std::memcpy(image->pixels, screenCopy.data(), screenCopy.size());
        image->ConvertBpp(24);
        image->SwapRedBlue();
    }
    if (!copied) {
        log->Error("Failed to print image from screen");
        ReleaseScreenCopy();
        StopMovieRecord();
    }
    return copied;
}

void ScreenCapture::ReleaseScreenCopy()
{
    screenCopy.clear();
}

} // namespace VantorEngine
