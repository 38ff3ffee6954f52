#pragma once
// Screenshots of the game window as TGA or JPEG pictures, and movies of it as
// AVI files of Motion-JPEG frames at 33 frames per second. Driven only by
// console commands: "sc_take_screenshot" (the engine issues it for the Print
// Screen key) in the format of "sc_take_screenshot_format" (0 TGA, 1 JPEG),
// "sc_take_screenshot_tga", "sc_take_screenshot_jpg", "sc_start_movie_record"
// and "sc_stop_movie_record". The engine calls Update once per frame after
// the frame has been presented.
//
// Pictures are "ScreenCaptures\pictureNNN.tga" or ".jpg", movies
// "ScreenCaptures\movieNNN.avi", both below the file manager's base folder
// (the installation folder): NNN is the first number whose file does not
// exist there, and the folder is made when missing.
//
// The copy of the screen is the frame the render device presented last.
#include "engine/render/AviWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class GraphicsDevice;
}

namespace VantorEngine {

class Config;
class FileManager;
class Image;
class Log;
class MemoryManager;
class Window;

class ScreenCapture {
public:
    static constexpr uint32_t MovieFramesPerSecond = 33;

    // device is where the render system keeps its current device (it is made
    // anew on a video-mode change), so the copy always reads the live one.
    ScreenCapture(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config, Window* window,
                  const std::unique_ptr<platform::GraphicsDevice>* device);
    // StopMovieRecord.
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Once per frame: handles the commands, then writes the screenshot or,
    // while recording, one movie frame.
    void Update();
    // Chooses the next picture name for the current format.
    void TakeScreenshot();
    void StartMovieRecord();
    void StopMovieRecord();
    // Copies the presented frame into screenCopy and, with an image, into the
    // image as 24-bit red, green, blue, bottom row first. False after the
    // error "Failed to print image from screen", which also stops a recording.
    bool GrabScreen(Image* image);

    // "ScreenCaptures\" + prefix + NNN + "." + extension for the first NNN
    // from 000 whose file does not exist below the base folder; 999 when all do.
    std::string NextFreeName(const std::string& prefix, const std::string& extension) const;

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    Config* config;
    Window* window;
    const std::unique_ptr<platform::GraphicsDevice>* device;
    bool screenshotPending = false;
    // 0 TGA, 1 JPEG; any other value gives a name without extension, which
    // the picture writer refuses.
    int32_t format = 0;
    // The name of the last screenshot or movie, relative to the base folder.
    std::string fileName;
    bool recording = false;
    // Index of the next movie frame.
    int32_t frameNumber = 0;
    AviWriter movie;
    // The last copy of the screen: 4 bytes per pixel (blue, green, red, one
    // unused), bottom row first. Emptied after use; its memory is kept.
    std::vector<uint8_t> screenCopy;
    uint32_t copyWidth = 0;
    uint32_t copyHeight = 0;

private:
    // Takes a command that has been issued and marks it handled.
    bool TakeCommand(const std::string& name);
    void ReleaseScreenCopy();
};

} // namespace VantorEngine
