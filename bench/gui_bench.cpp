// The GUI manager's share of a frame on a busy screen: 60 widgets (10 panels,
// 20 buttons, 10 check boxes, 10 sliders, 10 edit boxes) and 2,000 characters
// of text in 6 fonts drawn into the panels, which stand at two depths.
// - BM_GuiUpdateAndFlush: CPU time of one frame's text queuing and the
//   manager's update (cursors, every widget, every font flushed), without
//   the scene's drawing;
// - BM_GuiFrameDrawn: the whole engine frame with the scene drawn by the
//   software rasteriser, for comparison.
// Both report the draw calls of a frame (text of one font at one depth is one
// batch) and the OpenGL state calls the model manager's drawing makes.
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/GuiFontWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include "platform/graphics/GraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

using namespace VantorEngine;

namespace {

constexpr int FontCount = 6;
constexpr int LineCount = 40;
constexpr int LineLength = 50;

// The characters of the fonts: printable ASCII and the Cyrillic capitals and
// small letters, in 16-pixel cells of a 256 x 256 sheet.
std::u16string Characters()
{
    std::u16string characters;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        characters.push_back(c);
    for (char16_t c = 0x410; c < 0x450; ++c)
        characters.push_back(c);
    return characters;
}

struct Screen {
    Screen()
        : folder((std::filesystem::temp_directory_path() / ("gui_bench_" + std::to_string(std::random_device{}())))
                     .string())
    {
        const std::u16string characters = Characters();
        for (int f = 0; f < FontCount; ++f) {
            ContentKit::Picture sheet(256, 256, 4);
            std::vector<ContentKit::GuiFontGlyphRecord> glyphs;
            for (size_t i = 0; i < characters.size(); ++i) {
                const uint32_t column = uint32_t(i % 16), row = uint32_t(i / 16);
                for (uint32_t y = 2; y < 14; ++y)
                    for (uint32_t x = 2; x < 12; ++x)
                        sheet.Set(column * 16 + x, row * 16 + y,
                                  ContentKit::Rgba{255, uint8_t(40 * f), uint8_t(i), 255});
                glyphs.push_back(
                    {characters[i], column / 16.0f, row / 16.0f, 1 / 16.0f, 1 / 16.0f, 0.45f + 0.05f * float(i % 5)});
            }
            ContentKit::TgaOptions options;
            options.bits = 32;
            ContentKit::WriteFileAtomically(folder + "/data/textures/font" + std::to_string(f) + ".tga",
                                            ContentKit::WriteTga(sheet, options));
            ContentKit::WriteGuiFont(folder + "/data/fonts/font" + std::to_string(f) + ".fnt", glyphs);
        }

        EngineParams params;
        params.appName = "GUI Bench";
        params.version = 100;
        params.baseFolder = folder;
        params.saveConfigOnExit = false;
        params.configName = "gui-bench";
        params.logEnabled = false;
        params.logCloseAfterWrite = false;
        params.logFolder = folder;
        params.configFolder = folder;
        params.packFolder = "Data";
        params.parentWindow = 0;
        params.iconId = 0;
        params.cursorId = 0;
        params.minimizeOnFocusLoss = false;
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        params.defaultFullscreen = false;
        params.use3DSound = false;
        // A busy X server now and then refuses an OpenGL context for longer
        // than the platform's own retries: one more start after a pause.
        try {
            engine = std::make_unique<Engine>(params);
        } catch (const Error&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            engine = std::make_unique<Engine>(params);
        }
        engine->config->engineVariables.v_vsync = false;
        gui = engine->guiManager;
        gui->camera->width = 800.0f;
        gui->camera->height = 600.0f;

        for (int f = 0; f < FontCount; ++f) {
            ShaderDescriptor descriptor;
            const std::string texture = "font" + std::to_string(f) + ".tga";
            engine->shaderManager->MakeDescriptor(descriptor, 0, 1, 1, 1, 0.0f, texture, "32bit", true);
            GUIFont* font =
                gui->fonts.at(gui->CreateFont(descriptor, "data\\fonts\\font" + std::to_string(f) + ".fnt"));
            font->height = 12.0f;
            fonts.push_back(font);
        }

        ShaderDescriptor plain;
        plain.SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager, 0);
        ShaderDescriptor sheet;
        engine->shaderManager->MakeDescriptor(sheet, 1, 2, 2, 4, 0.0f, "font0.tga", "32bit", true);
        for (int p = 0; p < 10; ++p) {
            const uint32_t depth = p < 5 ? GUIWindowFlags::DepthBack : 0;
            GUIWindow* panel = gui->widgets.at(gui->CreateWindow(GUIWindowFlags::Visible | depth,
                                                                 Vector2(float(p % 5) * 160.0f, float(p / 5) * 300.0f),
                                                                 Vector2(160, 300), plain, nullptr));
            panel->SetColor(Color(0.1f, 0.2f, 0.3f, 1));
            panels.push_back(panel);
        }
        for (int i = 0; i < 20; ++i)
            gui->widgets
                .at(gui->CreateButton(GUIWindowFlags::Visible, Vector2(10, 10 + float(i % 4) * 30), Vector2(60, 20),
                                      sheet, panels[size_t(i % 10)], "", ""))
                ->SetColor(Color(1, 1, 1, 1));
        for (int i = 0; i < 10; ++i)
            gui->widgets
                .at(gui->CreateCheckBox(GUIWindowFlags::Visible, Vector2(80, 10), Vector2(20, 20), sheet,
                                        panels[size_t(i)], "", ""))
                ->SetColor(Color(1, 1, 1, 1));
        for (int i = 0; i < 10; ++i)
            gui->widgets
                .at(gui->CreateSlider(Vector2(10, 150), Vector2(140, 10), plain, Vector2(0, 0), Vector2(130, 0),
                                      Vector2(10, 10), plain, panels[size_t(i)], ""))
                ->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
        for (int i = 0; i < 10; ++i) {
            GUIEditBox* box = gui->editBoxes.at(
                gui->CreateEditBox(Vector2(10, 170), Vector2(140, 20), plain, fonts[size_t(i % FontCount)],
                                   Vector2(2, 4), Color(1, 1, 1, 1), 12.0f, 120.0f, panels[size_t(i)], ""));
            box->SetText(u"Profile" + std::u16string(1, char16_t(u'0' + i)));
            box->focused = i == 0;
        }

        // 40 lines of 50 characters: 2,000 in all.
        for (int l = 0; l < LineCount; ++l) {
            std::u16string line;
            for (int c = 0; c < LineLength; ++c)
                line.push_back(c % 7 == 6 ? u' ' : characters[size_t((l * 31 + c * 7) % characters.size())]);
            lines.push_back(line);
        }
    }
    ~Screen()
    {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The text of one frame, drawn into the panels with the six fonts.
    void QueueText()
    {
        for (int l = 0; l < LineCount; ++l)
            gui->DrawText(panels[size_t(l % 10)], fonts[size_t(l % FontCount)], Vector2(4, 200 + float(l / 10) * 14),
                          Color(1, 1, 1, 1), lines[size_t(l)]);
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    GUIManager* gui = nullptr;
    std::vector<GUIFont*> fonts;
    std::vector<GUIWindow*> panels;
    std::vector<std::u16string> lines;
};

// Draw calls and OpenGL state calls of one whole frame, as counters.
void CountOneFrame(Screen& screen, benchmark::State& state)
{
    screen.QueueText();
    const uint64_t before = screen.engine->renderSystem->device->StateCallCount();
    screen.engine->Update();
    state.counters["draw_calls"] = double(screen.engine->modelManager->drawnModelCount);
    state.counters["gl_state_calls"] = double(screen.engine->renderSystem->device->StateCallCount() - before);
    state.counters["window_font_copies"] = double(screen.gui->windowFonts.size());
}

void BM_GuiUpdateAndFlush(benchmark::State& state)
{
    Screen screen;
    CountOneFrame(screen, state);
    for (auto _ : state) {
        screen.QueueText();
        screen.gui->Update();
        screen.engine->controls->EndFrame();
    }
    state.counters["characters"] = double(LineCount * LineLength);
    state.counters["widgets"] = double(screen.gui->widgets.size());
}
BENCHMARK(BM_GuiUpdateAndFlush)->Unit(benchmark::kMicrosecond);

void BM_GuiFrameDrawn(benchmark::State& state)
{
    Screen screen;
    CountOneFrame(screen, state);
    for (auto _ : state) {
        screen.QueueText();
        screen.engine->Update();
    }
}
BENCHMARK(BM_GuiFrameDrawn)->Unit(benchmark::kMillisecond);

} // namespace
