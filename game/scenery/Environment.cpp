/*
 * Turns an environment text file and a plants file into two lists of loaded models, and fixes
 * their drawing order through flags and sort keys. The text file is read to its end into ModelLine
 * records before a model is loaded; background models are then made first, scene models next and
 * plants last. Plants join the scene list, so their sort keys continue its numbering. A model
 * enters its list as soon as it is loaded, so that DeleteModels can free a half-built environment
 * when a later step throws.
 */
#include "game/scenery/Environment.h"

#include "game/scenery/Effects.h"
#include "game/scenery/SceneryText.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/Octree.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "platform/folders/HostPath.h"

#include <cstring>

namespace Corvalid {

using namespace VantorEngine;

namespace {
constexpr float InterfaceWidth = 800.0f;
constexpr float InterfaceHeight = 600.0f;
constexpr uint32_t BlendDestinationColour = 2;
constexpr uint32_t BlendInverseSourceAlpha = 5;
// A plant record holds at least its name's count byte, a one-byte name and
// its matrix.
constexpr int32_t SmallestPlantRecord = 1 + 1 + 64;
// Beyond the depth of anything a camera sees: class A draws keys in
// ascending order, computed keys being depths in front of the camera.
constexpr float LateOpaqueKey = 100000.0f;

// Expects a name already in lower case, as readHead supplies it; "Caustic" would not match.
bool IsCaustic(const std::string& lowerName)
{
    return lowerName.find("caustic") != std::string::npos;
}
} // namespace

// One model entry of the text file. Background entries fill only the name and the texture fields;
// the rest keep these defaults.
struct Environment::ModelLine {
    std::string name;
    bool textured = false;
    std::string texture;
    std::string opacity;
    float speed = 0.0f;
    bool late = false;
    bool depthTest = true;
    bool lighting = true;
    bool caustic = false;
    float causticScale = 1.0f;
};

Environment::Environment(const std::string& environmentName, const std::string& plantsName, Engine* engine,
                         Effects* effects)
    : engine(engine), log(engine->log), fileManager(engine->fileManager), modelManager(engine->modelManager),
      effects(effects)
{
    // The destructor does not run for an object whose constructor throws, so the models, the
    // camera and the plants file have to be released here.
    try {
        Build(environmentName, plantsName);
    } catch (const FileError& error) {
        log->Error(error.message);
        DeleteModels();
        if (plantsFile)
            plantsFile->Close();
        plantsFile.reset();
        // The message is empty because the reason has already been logged.
        throw Error("");
    }
}

Environment::~Environment()
{
    DeleteModels();
    if (plantsFile)
        plantsFile->Close();
}

// Works at any stage of building: the lists may be empty and the camera null. Lists and pointer
// are cleared afterwards. The background models go before the camera they were loaded with.
void Environment::DeleteModels()
{
    for (Model* model : backgroundModels)
        modelManager->DeleteModel(model);
    backgroundModels.clear();
    for (Model* model : sceneModels)
        modelManager->DeleteModel(model);
    sceneModels.clear();
    if (interfaceCamera)
        engine->cameraManager->DestroyCamera(interfaceCamera);
    interfaceCamera = nullptr;
}

void Environment::Build(const std::string& environmentName, const std::string& plantsName)
{
    // Only prepared here; the file is opened in ReadPlants, and not at all when the environment
    // detail is 0.
    plantsFile = std::make_unique<GameTools::CheckedFile>(fileManager, "CVPTF", PlantsVersion);

    const std::string folder =
        effects->GetEnvironmentDetail() != 0 ? "data\\environment\\high\\" : "data\\environment\\low\\";
    std::vector<ModelLine> background, scene;
    ReadEnvironment(folder + environmentName, background, scene);

    // The background lies in the interface space: x 0 to 800, y 0 to 600,
    // depths from -999 (farthest) to 0.
    interfaceCamera = engine->cameraManager->CreateCamera(true);
    interfaceCamera->width = InterfaceWidth;
    interfaceCamera->height = InterfaceHeight;
    // With the camera at depth -1000, a near plane of 1 and a far plane of 1000 give exactly the
    // range from -999 to 0.
    interfaceCamera->nearPlane = 1.0f;
    interfaceCamera->farPlane = 1000.0f;
    interfaceCamera->position = Vector3(0.0f, 0.0f, -1000.0f);
    for (const ModelLine& line : background)
        MakeBackgroundModel(line);
    // With caustics off, models named as caustic are never loaded. They take no number either, so
    // the sort keys of the models after them close up.
    for (const ModelLine& line : scene)
        if (effects->Caustic() || !IsCaustic(line.name))
            MakeSceneModel(line);

    if (effects->GetEnvironmentDetail() > 0)
        ReadPlants(plantsName);
}

// The order of the reads is the file format: the clear colour, a count with the background
// entries, then a count with the scene entries. A field added or moved here shifts everything read
// after it.
void Environment::ReadEnvironment(const std::string& path, std::vector<ModelLine>& background,
                                  std::vector<ModelLine>& scene)
{
    std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
    SceneryText text(*file, fileManager->HostPath(path));
    engine->renderSystem->backgroundColor = text.Colour255();

    auto readHead = [&](ModelLine& line) {
        line.name = ToLowerCopy(text.Word());
        line.textured = text.Int() != 0;
        // The two picture names are in the file only when the number before them is not 0.
        // "rock.mlf 1 rock.jpg none" gives the texture rock.jpg and an empty opacity name, while
        // "rock.mlf 0" ends there.
        if (line.textured) {
            line.texture = text.Word();
            line.opacity = text.Word();
            if (ToLowerCopy(line.opacity) == "none")
                line.opacity.clear();
        }
    };
    const int32_t backgroundCount = text.Count("background models", MaxModelsPerList);
    for (int32_t i = 0; i < backgroundCount; ++i) {
        ModelLine line;
        readHead(line);
        background.push_back(line);
    }
    const int32_t sceneCount = text.Count("scene models", MaxModelsPerList);
    for (int32_t i = 0; i < sceneCount; ++i) {
        ModelLine line;
        readHead(line);
        // Scene entries carry six more values than background entries, and they are present
        // whether or not the model uses them: a speed is read even for one without an animation.
        line.speed = text.Float();
        line.late = text.Int() != 0;
        line.depthTest = text.Int() != 0;
        line.lighting = text.Int() != 0;
        line.caustic = text.Int() != 0;
        line.causticScale = text.Float();
        scene.push_back(line);
    }
}

void Environment::MakeBackgroundModel(const ModelLine& line)
{
    const size_t i = backgroundModels.size();
    Model* model = modelManager->LoadModel("environment\\" + line.name, interfaceCamera, 0);
    backgroundModels.push_back(model);
    // Drawn after the opaque scene at the far depth, the backdrop fills only
    // the water the floor, walls and blocks leave uncovered: most of the
    // screen is drawn once instead of twice.
    model->flags |= ModelFlags::KeepSortKey | ModelFlags::Backdrop;
    // With the depth test off, the order of drawing alone decides what the backdrop covers.
    model->flags &= ~(ModelFlags::ZTest | ModelFlags::Lighting | ModelFlags::CullClockwise);
    model->sortKey = -1000000.0f - static_cast<float>(i) * 0.01f;
    if (line.textured) {
        ShaderDescriptor descriptor;
        engine->shaderManager->MakeStaticDescriptor(line.texture, line.opacity, descriptor, true);
        model->SetShader(descriptor);
    }
}

void Environment::MakeSceneModel(const ModelLine& line)
{
    // The model's place in the list, taken before it is added. The sort keys below are built from
    // it.
    const float k = static_cast<float>(sceneModels.size());
    Model* model = modelManager->LoadModel("environment\\" + line.name, nullptr, 0);
    sceneModels.push_back(model);
    if (line.textured) {
        ShaderDescriptor descriptor;
        engine->shaderManager->MakeStaticDescriptor(line.texture, line.opacity, descriptor, true);
        if (IsCaustic(line.name)) {
            // Caustic light brightens what lies under it.
            descriptor.flags |= ShaderDescriptor::AlphaBlending;
            // The result is the colour underneath times the light plus one minus the light's
            // alpha. A light of 0.5 with alpha 0 gives 0.5 + 1, so what lies below becomes half as
            // bright again.
            descriptor.sourceBlend = BlendDestinationColour;
            descriptor.destinationBlend = BlendInverseSourceAlpha;
        }
        model->SetShader(descriptor);
    }
    if (model->animation) {
        model->animation->speed = line.speed;
        model->animation->time = RandomRange(0.0f, static_cast<float>(model->animation->frameCount));
        model->animation->loop = 1;
        model->animation->playing = 1;
    }

    // Tested after the texture from the file has been set, so that texture's blending counts. The
    // first surface decides for the whole model.
    const bool blended = !model->surfaces.empty() && model->surfaces[0] && model->surfaces[0]->descriptor &&
                         (model->surfaces[0]->descriptor->flags & ShaderDescriptor::AlphaBlending);
    if (blended) {
        model->flags &= ~ModelFlags::DrawClassA;
        model->flags |= ModelFlags::DrawClassB | ModelFlags::KeepSortKey;
        // Late models sort below the plankton and so are drawn after it.
        model->sortKey = line.late ? -0.9f - k * 0.001f : -k * 0.001f;
        if (!line.depthTest)
            model->flags &= ~ModelFlags::ZTest;
    } else if (!line.depthTest) {
        // Its key is zero or below and so comes ahead of the depths that key the other opaque
        // models: it is drawn before them and they can cover it. The late switch has no effect on
        // such a model.
        model->flags |= ModelFlags::KeepSortKey;
        model->flags &= ~ModelFlags::ZTest;
        model->sortKey = -k * 0.001f;
    } else if (line.late) {
        // A late opaque model (the floor, under everything else) is drawn
        // after the other opaque models, in its listed place among the late
        // ones: what stands on it has hidden its pixels by then, and they
        // are not shaded twice.
        model->flags |= ModelFlags::KeepSortKey;
        model->sortKey = LateOpaqueKey + k;
    }
    if (!line.lighting)
        model->flags &= ~ModelFlags::Lighting;
    // Comes after SetShader, which would otherwise replace the descriptor that carries the added
    // stage.
    if (line.caustic)
        effects->ApplyCaustic(model, line.causticScale);
}

void Environment::ReadPlants(const std::string& plantsName)
{
    const std::string path = "data\\environment\\plants\\" + plantsName;
    plantsFile->Open(0, path);
    FileBinary& file = *plantsFile->File();
    uint32_t count = 0;
    file.Read(4, &count);
    // The count is checked before the loop so that a damaged one does not start a long run of
    // loading. With 660 bytes left, at most 10 records of 66 bytes fit and a count of 11 is
    // refused. Dividing the bytes, instead of multiplying the count, cannot overflow.
    const int32_t left = file.size - file.position;
    if (count > static_cast<uint32_t>(left / SmallestPlantRecord))
        throw FileError("File \"" + platform::ToShownPath(fileManager->HostPath(path)) + "\" lists " +
                        std::to_string(count) +
                        " plants but holds fewer");
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        file.ReadString(name);
        Matrix4 world;
        file.Read(64, world.m);

        const float k = static_cast<float>(sceneModels.size());
        Model* model = modelManager->LoadModel("environment\\plants\\" + name + ".mlf", nullptr, 0);
        sceneModels.push_back(model);
        if (model->animation) {
            model->animation->playing = 1;
            model->animation->loop = 1;
            // Plants never sway in step.
            effects->SetRandomAnimationTime(model->animation.get());
        }
        model->flags &= ~ModelFlags::DrawClassA;
        model->flags |= ModelFlags::DrawClassB | ModelFlags::KeepSortKey;
        // Plants share the key range of the blended scenery that is not late. After 20 scene
        // models the first plant gets -0.020.
        model->sortKey = -k * 0.001f;
        model->world = world;
        model->base = world;
        // The octree is given the placement separately, so that its boxes lie where the plant is
        // drawn.
        if (model->octree)
            model->octree->SetTransform(world);
    }
    // When a read or a load above throws, the constructor's catch closes the file instead.
    plantsFile->Close();
}

} // namespace Corvalid
