#pragma once
// One element of the level map: a start, path, checkpoint or finish model
// standing on the map at its own world matrix, with a blob shadow beside it
// and an invisible hot spot over it that takes clicks and double clicks. The
// model's texture is a sprite sheet whose frame shows the element's state:
// 0 unreached, 1 passed, 2 hovered (shown only), 3 selected, 4 ahead (shown
// by the path-ahead animation, not playable). The models are shared: each
// element shows clones of the models its window lends it.
#include "engine/core/Matrix4.h"
#include "game/playfield/LevelMapFile.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
class Log;
class Model;
class ModelManager;
class ShaderManager;
struct ShaderStage;
} // namespace VantorEngine

namespace GameTools {
class GUIHelper;
}

namespace Corvalid {

enum MapElementState : int32_t {
    MapElementUnreached = 0,
    MapElementPassed = 1,
    MapElementHovered = 2,
    MapElementSelected = 3,
    MapElementAhead = 4,
};

class GUIMapElement {
public:
    // The ten shared models, in this order: start, path, path with
    // checkpoint, checkpoint, finish, each followed by its shadow.
    struct Models {
        VantorEngine::Model* start = nullptr;
        VantorEngine::Model* startShadow = nullptr;
        VantorEngine::Model* path = nullptr;
        VantorEngine::Model* pathShadow = nullptr;
        VantorEngine::Model* pathCheckpoint = nullptr;
        VantorEngine::Model* pathCheckpointShadow = nullptr;
        VantorEngine::Model* checkpoint = nullptr;
        VantorEngine::Model* checkpointShadow = nullptr;
        VantorEngine::Model* finish = nullptr;
        VantorEngine::Model* finishShadow = nullptr;
    };

    // Loads the five element models, each with its shadow: a copy drawn
    // with the kind's shadow texture. The caller owns them (DeleteModels).
    static Models LoadModels(VantorEngine::ModelManager* modelManager, VantorEngine::ShaderManager* shaderManager);
    static void DeleteModels(Models& models);
    // The first texture stage of the window's model (its sprite sheet's
    // frame count and current frame), null when it has none.
    static VantorEngine::ShaderStage* FirstStage(VantorEngine::GUIWindow* window);

    // The kind must be known (LevelMapFile::KindOf). The element starts hidden, state 0.
    GUIMapElement(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, const std::string& name,
                  const VantorEngine::Matrix4& matrix, const Models& models, VantorEngine::GUIWindow* parent);
    virtual ~GUIMapElement();
    GUIMapElement(const GUIMapElement&) = delete;
    GUIMapElement& operator=(const GUIMapElement&) = delete;

    void UpdateHover(bool allowed);
    void SetVisible(bool visible);
    void Disable();
    void SetState(int32_t newState);
    void SetPathModel(bool withCheckpoint);
    // Model and shadow take the colour.
    void SetColor(float alpha);
    bool IsShown() const;

    VantorEngine::Engine* engine;
    VantorEngine::GUIManager* gui;
    VantorEngine::Log* log;
    GameTools::GUIHelper* helper;
    VantorEngine::Model* current = nullptr;
    Models models;
    VantorEngine::GUIWindow* modelWindow = nullptr;
    VantorEngine::GUIWindow* shadowWindow = nullptr;
    VantorEngine::GUIButton* hotSpot = nullptr;
    VantorEngine::ShaderStage* textureStage = nullptr;
    VantorEngine::Matrix4 matrix;
    MapElementKind kind = MapElementPath;
    uint8_t hovered = 0;
    uint32_t stage = 0;
    uint32_t index = 0;
    int32_t state = MapElementUnreached;
    uint8_t disabled = 0;

private:
    // Both windows show clones of the model and its shadow at the element's place.
    void PlaceModels(VantorEngine::Model* model, VantorEngine::Model* shadow);
    void RefreshStage();
    void SetFrame(float frame);
    // Shows and enables the hot spot.
    void EnableHotSpot();
};

} // namespace Corvalid
