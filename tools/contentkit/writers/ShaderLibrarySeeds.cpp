/*
 * Builds one library with an entry for each stage type from 0 to 4 and returns it twice, laid out
 * in index order and in reverse, together with an empty library. Each result pairs a file name
 * with its bytes.
 */
#include "tools/contentkit/writers/ShaderLibrarySeeds.h"

#include "tools/contentkit/writers/ShaderLibraryWriter.h"

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> ShaderLibrarySeeds()
{
    ShaderLibraryWriter every;
    for (uint32_t type = 0; type <= 4; ++type) {
        ShaderStageRecord stage;
        stage.type = type;
        // Over the five types the stage flags run 0, 1, 2, 0, 1.
        stage.flags = type % 3;
        stage.frameCount = 4;
        stage.speed = 8.0f;
        stage.columns = 2;
        stage.rows = 2;
        stage.texture = "tex00.tga";
        stage.opacity = type >= 3 ? "mask00.tga" : "";
        ShaderEntryRecord entry;
        entry.flags = type % 2;
        entry.sourceBlend = 4;
        entry.destinationBlend = 5;
        entry.stages.push_back(stage);
        // The last entry repeats its stage to reach four, the most that Add accepts.
        if (type == 4)
            entry.stages.assign(4, stage);
        every.Add(entry);
    }
    // The first byte of a seed picks the entry the fuzz target reads.
    return {{"every_stage_entry0.srf", std::string(1, '\0') + every.Build()},
            {"every_stage_entry4.srf", std::string(1, '\x04') + every.Build(true)},
            {"empty.srf", std::string(1, '\0') + ShaderLibraryWriter().Build()}};
}

} // namespace ContentKit
