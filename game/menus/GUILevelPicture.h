#pragma once
// The framed picture of a level beside the level map: one cell of two
// thumbnail sheets (8 x 8 cells each), a back and a front picture per sheet.
// When the level to show changes, the one shown moves behind and the new one
// fades in over it.
#include "engine/core/Color.h"

#include <cstdint>

namespace VantorEngine {
class Engine;
class GUIWindow;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUILevelPicture {
public:
    // Cells of one thumbnail sheet; two sheets picture the map.
    static constexpr uint32_t SheetCells = 64;

    GUILevelPicture(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, VantorEngine::GUIWindow* parent);
    ~GUILevelPicture();
    GUILevelPicture(const GUILevelPicture&) = delete;
    GUILevelPicture& operator=(const GUILevelPicture&) = delete;

    // Loads (true) or releases (false) the two thumbnail sheets, which are
    // large: the main menu holds them only while it is shown.
    void Load(bool load);
    // Shows picture `wanted` (a cell of the two sheets, in order), fading it
    // in over the one shown before; while the map itself fades in, at once.
    void Update(uint32_t wanted, bool mapFadedIn);
    // The frame and the back pictures take the map's colour; the front ones
    // too while the map fades.
    void SetColor(const VantorEngine::Color& colour, bool mapFadedIn);

    GameTools::GUIHelper* helper;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIWindow* area = nullptr;
    VantorEngine::GUIWindow* frame = nullptr;
    // Per sheet: the picture fading out behind and the one fading in front.
    VantorEngine::GUIWindow* back[2] = {nullptr, nullptr};
    VantorEngine::GUIWindow* front[2] = {nullptr, nullptr};
    float fade = 0.0f;
    bool loaded = false;

private:
    void ShowCell(VantorEngine::GUIWindow* const (&windows)[2], uint32_t picture);
};

} // namespace Corvalid
