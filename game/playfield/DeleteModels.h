#pragma once
// Deletes every model of a list through the model manager and empties it.
#include "engine/render/ModelManager.h"

#include <vector>

namespace Corvalid {

inline void DeleteModels(VantorEngine::ModelManager* modelManager, std::vector<VantorEngine::Model*>& models)
{
    for (VantorEngine::Model* model : models)
        modelManager->DeleteModel(model);
    models.clear();
}

} // namespace Corvalid
