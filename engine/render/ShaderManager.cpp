/*
 * Registers descriptors and keeps one loaded shader for those that compare equal. Register copies
 * the descriptor, finds or creates its shader and returns the copy's index, which Apply and
 * Release use to reach both objects. A shader's reference count is the number of registered copies
 * pointing at it, and the shader goes with the last of them. Update advances the copies, so each
 * keeps its own animation even when the shader is shared. The Make and Load helpers only fill a
 * descriptor for the caller to register.
 */
#include "engine/render/ShaderManager.h"

#include "engine/core/StringUtils.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/TextureManager.h"

namespace VantorEngine {

namespace {

// Source alpha over inverse source alpha.
constexpr uint32_t BlendSourceAlpha = 4;
constexpr uint32_t BlendInverseSourceAlpha = 5;

uint32_t AddressMode(bool clamp)
{
    return clamp ? RenderSystem::AddressClamp : RenderSystem::AddressWrap;
}

} // namespace

ShaderManager::ShaderManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                             Config* config, RenderSystem* renderSystem)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), timeManager(timeManager), config(config),
      renderSystem(renderSystem),
      textureManager(new TextureManager(log, memoryManager, fileManager, config, renderSystem))
{}

ShaderManager::~ShaderManager()
{
    // The shaders release their textures through the texture manager.
    shaders.Clear();
    descriptors.Clear();
    delete textureManager;
}

uint32_t ShaderManager::Register(const ShaderDescriptor& descriptor)
{
    auto* copy = new ShaderDescriptor;
    copy->Assign(descriptor);

    uint32_t shaderIndex = 0;
    bool shared = false;
    // The new copy is not in the table yet, so it cannot match itself. The search goes through
    // descriptors because they hold the names to compare; the first match supplies the shader
    // index.
    for (uint32_t index : descriptors.liveIndices) {
        if (*descriptors.At(index) == *copy) {
            shaderIndex = descriptors.At(index)->shaderIndex;
            ++shaders.At(shaderIndex)->referenceCount;
            shared = true;
            break;
        }
    }
    if (!shared) {
        // A new shader starts with a count of 1, which already stands for this copy. Registering
        // A, A and B therefore gives three descriptors and two shaders, with counts 2 and 1.
        auto* shader = new Shader(log, memoryManager, *copy, fileManager, config, renderSystem, textureManager);
        shaderIndex = shaders.Insert(shader);
    }
    copy->shaderIndex = shaderIndex;

    return descriptors.Insert(copy);
}

uint32_t ShaderManager::RegisterFromFile(const std::string& fileName, uint32_t entryIndex)
{
    ShaderDescriptor descriptor;
    // A failed load still yields a valid index that has to be released like any other. Such
    // defaults have no stages and compare equal, so they share one shader.
    if (!descriptor.Load(fileName, entryIndex, log, memoryManager, fileManager, timeManager))
        descriptor.SetDefault(log, memoryManager, fileManager, timeManager, 0);
    return Register(descriptor);
}

void ShaderManager::Release(uint32_t descriptorIndex)
{
    // The shader index is read first because it is stored in the descriptor that is destroyed at
    // the end.
    const uint32_t shaderIndex = descriptors.At(descriptorIndex)->shaderIndex;
    if (--shaders.At(shaderIndex)->referenceCount == 0)
        shaders.DestroyAt(shaderIndex);
    descriptors.DestroyAt(descriptorIndex);
}

void ShaderManager::Update()
{
    // Each call adds a full frame time, so a second call in the same frame would make the
    // animations run twice as fast.
    descriptors.ForEach([](ShaderDescriptor* descriptor) { descriptor->Animate(); });
}

void ShaderManager::Apply(uint32_t descriptorIndex)
{
    const ShaderDescriptor* descriptor = descriptors.At(descriptorIndex);
    shaders.At(descriptor->shaderIndex)->Apply(*descriptor);
}

bool ShaderManager::AppliesAlike(uint32_t descriptorA, uint32_t descriptorB) const
{
    return descriptorA == descriptorB || Shader::AppliesAlike(*descriptors.At(descriptorA), *descriptors.At(descriptorB));
}

void ShaderManager::FillOneStage(ShaderDescriptor& out, const std::string& opacityName)
{
    // This resets the whole descriptor, so it has to come before AddStage and before the blend
    // factors are set. No stage is added here.
    out.SetDefault(log, memoryManager, fileManager, timeManager, opacityName.empty() ? 0 : 1);
    if (!opacityName.empty()) {
        out.sourceBlend = BlendSourceAlpha;
        out.destinationBlend = BlendInverseSourceAlpha;
    }
}

void ShaderManager::MakeDescriptor(ShaderDescriptor& out, uint32_t type, uint32_t columns, uint32_t rows,
                                   uint32_t frameCount, float speed, const std::string& textureName,
                                   const std::string& opacityName, bool clamp)
{
    FillOneStage(out, opacityName);
    // "32bit": the texture's own alpha channel is blended; nothing is merged.
    const std::string opacity = ToLowerCopy(opacityName) == "32bit" ? std::string() : opacityName;
    // Blending was already chosen from the original name, so "32bit" in either case still blends
    // although the stage gets an empty opacity name.
    out.AddStage(type, 1, columns, rows, frameCount, speed, textureName, opacity, AddressMode(clamp));
}

void ShaderManager::MakeStaticDescriptor(const std::string& textureName, const std::string& opacityName,
                                         ShaderDescriptor& out, bool clamp)
{
    FillOneStage(out, opacityName);
    // With an empty texture name the descriptor has no stages but keeps the blending chosen from
    // the opacity name.
    if (!textureName.empty())
        out.AddStage(0, 1, 1, 1, 1, 0.0f, textureName, opacityName, AddressMode(clamp));
}

void ShaderManager::LoadParticleShader(ShaderDescriptor& out, const std::string& fileName)
{
    if (!out.Load(fileName, 0, log, memoryManager, fileManager, timeManager))
        out.SetDefault(log, memoryManager, fileManager, timeManager, 0);
}

} // namespace VantorEngine
