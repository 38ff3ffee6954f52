/*
 * Times a fixed test scene and turns the mean frame rate into a quality level. The constructor
 * builds the scene from clones of one torus and a box behind them, all listed in testModels for
 * the destructor to delete. Step, called once per frame, adds up the frame times, samples the
 * frame rate at second boundaries and, with the last sample, sets the mean, the quality and the
 * done flag together. Until then quality holds its initial value, so done has to be checked first.
 */
#include "game/session/GraphicsQualityDetector.h"

#include "engine/Engine.h"
#include "engine/core/Matrix4.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"

#include <cmath>
#include <numeric>

namespace Corvalid {

using VantorEngine::Matrix4;
using VantorEngine::Model;
using VantorEngine::ModelFlags;
using VantorEngine::Vector3;

namespace {

// Drawn after the windows behind them (class B, far first) at a sort key of
// their own.
void PlaceInDrawOrder(Model& model, float sortKey)
{
    model.flags = (model.flags & ~ModelFlags::DrawClassA) | ModelFlags::DrawClassB | ModelFlags::KeepSortKey;
    model.sortKey = sortKey;
}

} // namespace

// Gives 3 packs of 10 simple names and 2 packs of 6 chamfer names, 30 + 12 = 42. That must stay
// equal to TextureCount, which the constructor uses to index the descriptors made from this list.
std::vector<std::string> GraphicsQualityDetector::TextureNames()
{
    std::vector<std::string> names;
    const char* const simple[10][2] = {{"1x1x1", "blue"},  {"1x1x1", "red"},   {"1x1x1", "green"}, {"2x1x1", "blue"},
                                       {"2x1x1", "red"},   {"2x1x1", "green"}, {"1x1x2", "blue"},  {"1x1x2", "red"},
                                       {"1x1x05", "blue"}, {"1x1x05", "red"}};
    for (int pack = 0; pack < 3; ++pack) {
        for (const auto& pair : simple)
            names.push_back("Blocks\\Simple\\pack" + std::to_string(pack) + "\\simple_" + pair[0] + "_" + pair[1] +
                            ".jpg");
    }
    const char* const chamfer[6][2] = {{"half", "red"},     {"half", "blue"},     {"half", "green"},
                                       {"quarter", "blue"}, {"quarter", "green"}, {"quarter", "red"}};
    for (int pack = 0; pack < 2; ++pack) {
        for (const auto& pair : chamfer)
            names.push_back("Blocks\\Chamfer\\pack" + std::to_string(pack) + "\\chamfer_1x1x1_" + pair[0] + "_" +
                            pair[1] + ".jpg");
    }
    return names;
}

// Both limits are exclusive: a mean of exactly 50 is medium and exactly 25 is low.
int32_t GraphicsQualityDetector::QualityOf(float meanFrameRate)
{
    if (meanFrameRate > 50.0f)
        return 2;
    if (meanFrameRate > 25.0f)
        return 1;
    return 0;
}

GraphicsQualityDetector::GraphicsQualityDetector(VantorEngine::Engine* engine, const Model* referenceWindowModel)
    : engine(engine), timeManager(engine->timeManager), shaderManager(engine->shaderManager),
      fileManager(engine->fileManager), modelManager(engine->modelManager)
{
    const float referenceKey = referenceWindowModel ? referenceWindowModel->sortKey : 0.0f;

    VantorEngine::ShaderDescriptor plain;
    plain.SetDefault(engine->log, engine->memoryManager, fileManager, timeManager, 0);
    // A local template: the clones get their own shaders below, and only they go into testModels.
    Model torus;
    torus.CreateTorus(engine->log, engine->memoryManager, fileManager, timeManager, engine->renderSystem,
                      engine->cameraManager, engine->lightManager, shaderManager, plain, 1.5f, 0.7f);

    const std::vector<std::string> textures = TextureNames();
    std::vector<VantorEngine::ShaderDescriptor> descriptors(textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        shaderManager->MakeStaticDescriptor(textures[i], "", descriptors[i], false);

    for (int32_t column = 0; column < Columns; ++column) {
        for (int32_t row = 0; row < Rows; ++row) {
            Model* copy = modelManager->CloneModel(&torus, 0);
            // The number of models made so far picks the texture, so torus 42 starts again at
            // texture 0. This relies on the list holding nothing but tori, which is why the box is
            // added after the loop.
            copy->SetShader(descriptors[testModels.size() % TextureCount]);
            // Centres the grid on the z axis: x runs from -32.5 to 32.5 over 14 columns, y from
            // -22.5 to 22.5 over 10 rows.
            copy->Transform(Matrix4::Translation(
                Vector3(5.0f * static_cast<float>(column) - 32.5f, 5.0f * static_cast<float>(row) - 22.5f, 950.0f)));
            PlaceInDrawOrder(*copy, referenceKey + 0.001f);
            testModels.push_back(copy);
        }
    }

    VantorEngine::ShaderDescriptor field;
    shaderManager->MakeStaticDescriptor("fields\\field_0.jpg", "", field, false);
    Model* box = modelManager->CreateBox(field, Vector3(-40.0f, -30.0f, -1.0f), Vector3(40.0f, 30.0f, 1.0f));
    box->Transform(Matrix4::Translation(Vector3(0.0f, 0.0f, 930.0f)));
    // Half the offset of the tori puts the field's sort key between the reference window's and
    // theirs.
    PlaceInDrawOrder(*box, referenceKey + 0.0005f);
    testModels.push_back(box);
    // The template torus goes with this scope.
}

GraphicsQualityDetector::~GraphicsQualityDetector()
{
    // Clones and box alike came from the model manager and go back through it.
    for (Model* model : testModels)
        modelManager->DeleteModel(model);
}

void GraphicsQualityDetector::Step()
{
    if (done)
        return;
    const float frameTime = timeManager->frameTime;
    // One sample per second boundary crossed after the warm-up, however many
    // boundaries one long frame crosses.
    if (std::floor(elapsed + frameTime) > std::floor(elapsed) && elapsed > WarmUpSeconds) {
        // The fraction is cut off each sample, but the mean keeps its own: six samples of 50 and
        // five of 51 add up to 555, a mean of about 50.45, which is high.
        samples.push_back(static_cast<int32_t>(timeManager->framesPerSecond));
        if (samples.size() == SampleCount) {
            meanFrameRate = static_cast<float>(std::accumulate(samples.begin(), samples.end(), 0)) /
                            static_cast<float>(SampleCount);
            quality = QualityOf(meanFrameRate);
            done = true;
        }
    }
    // Added last, since the test above needs the time from before this frame.
    elapsed += frameTime;
}

} // namespace Corvalid
