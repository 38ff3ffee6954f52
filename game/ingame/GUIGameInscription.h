#pragma once
// One short text shown where the bat caught something: it rises 45 units a
// second and fades out within 0.8 s, after which its alive flag drops and the
// game panel deletes it.
#include "engine/core/BoundingBox.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class GUIFont;
class GUIManager;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIGameInscription {
public:
    // Units per second the text rises.
    static constexpr float RiseSpeed = 45.0f;
    // The font of the inscriptions.
    static constexpr int32_t FontIndex = 11;

    GUIGameInscription(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                       VantorEngine::GUIWindow* parent, const VantorEngine::Vector2& position,
                       const VantorEngine::Vector3& colour, const std::u16string& text, int32_t layer);
    virtual ~GUIGameInscription();
    GUIGameInscription(const GUIGameInscription&) = delete;
    GUIGameInscription& operator=(const GUIGameInscription&) = delete;

    // Stores the centre and puts the box around the text there.
    void SetPosition(const VantorEngine::Vector2& position);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    VantorEngine::GUIFont* font = nullptr;
    VantorEngine::GUIWindow* parent;
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::Vector2 position;
    VantorEngine::Vector3 colour;
    std::u16string text;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    VantorEngine::BoundingBox box;
    float age = 0.0f;
    float alpha = 0.0f;
    uint8_t alive = 1;
};

} // namespace Corvalid
