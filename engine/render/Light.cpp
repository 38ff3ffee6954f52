/*
 * Stores what a light is given; the header's defaults fill the rest.
 */
#include "engine/render/Light.h"

namespace VantorEngine {

Light::Light(Log* log, MemoryManager* memoryManager, uint32_t hardwareIndex)
    : log(log), memoryManager(memoryManager), hardwareIndex(hardwareIndex)
{}

Light::~Light() = default;

} // namespace VantorEngine
