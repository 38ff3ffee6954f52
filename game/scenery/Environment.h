#pragma once
// The underwater scenery around the game field of one level: the clear
// colour, background models drawn in the 800 x 600 interface space behind
// everything, the scenery models of the sea floor (rocks, wrecks, light
// cones, caustic models) and the plants, which sway with their own
// animations. Built on the level-loading thread from the level's environment
// text file (data\environment\high\ or low\) and its plants file ("CVPTF",
// data\environment\plants\); afterwards the engine draws and animates it.
#include "gametools/CheckedFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {
class Camera;
class Engine;
class Log;
class Model;
class ModelManager;
class FileManager;
} // namespace VantorEngine

namespace Corvalid {

class Effects;

class Environment {
public:
    // An environment file never lists more models than this in one list; a
    // larger count is a damaged file.
    static constexpr int32_t MaxModelsPerList = 4096;
    static constexpr int32_t PlantsVersion = 100;

    // Throws Error (with an empty message, after logging the reason) when the
    // environment or the plants file is missing, damaged or cut short.
    Environment(const std::string& environmentName, const std::string& plantsName, VantorEngine::Engine* engine,
                Effects* effects);
    virtual ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    const std::vector<VantorEngine::Model*>& GetBackgroundModels() const { return backgroundModels; }
    const std::vector<VantorEngine::Model*>& GetSceneModels() const { return sceneModels; }
    // The camera of the interface space the background models are drawn with.
    VantorEngine::Camera* GetInterfaceCamera() const { return interfaceCamera; }

private:
    struct ModelLine;
    void Build(const std::string& environmentName, const std::string& plantsName);
    void ReadEnvironment(const std::string& path, std::vector<ModelLine>& background, std::vector<ModelLine>& scene);
    void MakeBackgroundModel(const ModelLine& line);
    void MakeSceneModel(const ModelLine& line);
    void ReadPlants(const std::string& plantsName);
    void DeleteModels();

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::ModelManager* modelManager;
    Effects* effects;
    VantorEngine::Camera* interfaceCamera = nullptr;
    std::unique_ptr<GameTools::CheckedFile> plantsFile;
    std::vector<VantorEngine::Model*> backgroundModels;
    std::vector<VantorEngine::Model*> sceneModels;
};

} // namespace Corvalid
