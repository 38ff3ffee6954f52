/*
 * Loads the textures of a shader's stages and sets the render states that draw with them. The
 * constructor turns each descriptor stage into one entry of items, holding a texture handle per
 * animation frame, and the destructor gives the handles back. Apply takes a descriptor on each
 * call, so blending, current frame and texture placement may change while the loaded handles stay.
 * AppliesAlike tells whether two descriptors would make Apply set the same states.
 */
#include "engine/render/Shader.h"

#include "engine/core/StringUtils.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/TextureManager.h"

#include <algorithm>

namespace VantorEngine {

Shader::Shader(Log* log, MemoryManager* memoryManager, const ShaderDescriptor& descriptor, FileManager* fileManager,
               Config* config, RenderSystem* renderSystem, TextureManager* textureManager)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), config(config), renderSystem(renderSystem),
      textureManager(textureManager)
{
    // LoadStage adds one item even for a stage without textures, which keeps items[j] paired with
    // stages[j] in Apply.
    for (uint32_t i = 0; i < descriptor.stageCount; ++i)
        LoadStage(descriptor.stages[i]);
}

Shader::~Shader()
{
    // The handles go back to textureManager, so it must outlive the shader.
    for (StageItem& item : items)
        ReleaseStage(item);
}

// Replaces the digits before the extension with the frame number, padded to the width of
// frameCount. With "fire00.tga", frame 3 of 12, the count has 2 digits, so 2 + 3 + 1 = 6
// characters are cut and "fire" + "03" + ".tga" remains.
std::string Shader::NumberedName(const std::string& name, uint32_t frame, uint32_t frameCount)
{
    const std::string count = std::to_string(frameCount);
    const std::string extension = GetExtension(name);
    // Capped at the name's length, since the unsigned subtraction in substr would wrap for a name
    // shorter than the part to replace.
    const size_t replaced = std::min(name.size(), count.size() + extension.size() + 1);
    std::string number = std::to_string(frame);
    if (number.size() < count.size())
        number.insert(0, count.size() - number.size(), '0');
    return name.substr(0, name.size() - replaced) + number + "." + extension;
}

void Shader::LoadStage(const ShaderStage& stage)
{
    StageItem item;
    // At least 1, because Apply takes the frame modulo this count.
    item.frameCount = stage.Numbered() ? std::max<uint32_t>(stage.frameCount, 1) : 1;
    if (!(stage.flags & ShaderStage::NoTextures)) {
        const bool numberedTexture =
            stage.type == ShaderStage::TypeNumberedTextures || stage.type == ShaderStage::TypeNumberedBoth;
        const bool numberedOpacity =
            stage.type == ShaderStage::TypeNumberedOpacity || stage.type == ShaderStage::TypeNumberedBoth;
        uint32_t flags = stage.opacityName.empty() ? 0 : TextureManager::MergeOpacity;
        if (stage.flags & ShaderStage::MipMaps)
            flags |= TextureManager::MipMaps;
        for (uint32_t frame = 0; frame < item.frameCount; ++frame) {
            const std::string texture =
                numberedTexture ? NumberedName(stage.textureName, frame, item.frameCount) : stage.textureName;
            // An empty opacity name stays empty; numbering it would make a file name out of digits
            // alone. When only one of the two names is numbered, the other is passed unchanged for
            // each frame.
            const std::string opacity = numberedOpacity && !stage.opacityName.empty()
                                            ? NumberedName(stage.opacityName, frame, item.frameCount)
                                            : stage.opacityName;
            item.handles.push_back(textureManager->Load(texture, opacity, flags));
        }
    }
    items.push_back(std::move(item));
    ++loadedStageCount;
}

void Shader::ReleaseStage(StageItem& item)
{
    for (uint32_t handle : item.handles)
        textureManager->Release(handle);
    // Emptied so that a second call cannot release the same handles twice.
    item.handles.clear();
}

namespace {

// The frame Apply draws a stage with, before it wraps at the frame count.
uint32_t FrameOf(const ShaderStage& stage)
{
    // The fraction is cut off, so 2.7 draws frame 2. Zero and negative values give frame 0, as
    // converting a negative float to unsigned is undefined.
    return stage.Numbered() && stage.currentFrame > 0.0f ? static_cast<uint32_t>(stage.currentFrame) : 0;
}

} // namespace

// Texture names are not compared; equal shaderIndex values have to stand for equal textures. The
// test may err towards false: with 4 frames, frames 1 and 5 count as different although Apply
// wraps both to 1.
bool Shader::AppliesAlike(const ShaderDescriptor& a, const ShaderDescriptor& b)
{
    const bool blended = a.flags & ShaderDescriptor::AlphaBlending;
    if (a.shaderIndex != b.shaderIndex || blended != bool(b.flags & ShaderDescriptor::AlphaBlending) ||
        a.stageCount != b.stageCount)
        return false;
    // Blend factors matter only when blending is on, since Apply passes them on only then.
    if (blended && (a.sourceBlend != b.sourceBlend || a.destinationBlend != b.destinationBlend))
        return false;
    for (uint32_t j = 0; j < a.stageCount; ++j) {
        const ShaderStage& x = a.stages[j];
        const ShaderStage& y = b.stages[j];
        if (FrameOf(x) != FrameOf(y) || (x.flags & ShaderStage::MipMaps) != (y.flags & ShaderStage::MipMaps) ||
            x.addressU != y.addressU || x.addressV != y.addressV || x.scaleU != y.scaleU || x.scaleV != y.scaleV ||
            x.offsetU != y.offsetU || x.offsetV != y.offsetV)
            return false;
    }
    return true;
}

void Shader::Apply(const ShaderDescriptor& descriptor)
{
    if (descriptor.flags & ShaderDescriptor::AlphaBlending) {
        renderSystem->SetAlphaBlending(true);
        renderSystem->SetBlend(descriptor.sourceBlend, descriptor.destinationBlend);
    } else {
        renderSystem->SetAlphaBlending(false);
    }

    const uint32_t units = renderSystem->textureUnits;
    uint32_t unit = 0;
    // Stops at the shortest of three limits: the descriptor's stages, the loaded items and the
    // device's texture units. Stages beyond the last unit are not drawn.
    for (uint32_t j = 0; j < descriptor.stageCount && j < items.size() && unit < units; ++j, ++unit) {
        const ShaderStage& stage = descriptor.stages[j];
        const StageItem& item = items[j];
        // Frames past the end wrap round: frame 5 of 4 becomes 5 % 4 = 1, so a growing
        // currentFrame loops the animation.
        uint32_t frame = FrameOf(stage);
        if (frame >= item.frameCount)
            frame %= item.frameCount;
        // A stage that loads no textures draws without one.
        Texture2D* texture = frame < item.handles.size() ? textureManager->GetTexture(item.handles[frame]) : nullptr;
        renderSystem->SetTexture(texture, unit);
        renderSystem->SetTextureFilter(
            (stage.flags & ShaderStage::MipMaps) ? RenderSystem::FilterMipMapped : RenderSystem::FilterLinear, unit);
        renderSystem->SetTextureAdressU(static_cast<int32_t>(stage.addressU), unit);
        renderSystem->SetTextureAdressV(static_cast<int32_t>(stage.addressV), unit);
        renderSystem->SetTextureMatrix(unit, stage.scaleU, stage.scaleV, stage.offsetU, stage.offsetV);
    }
    // Clears the units this shader leaves over, or textures set by an earlier Apply would still
    // take part in the drawing.
    for (; unit < units; ++unit)
        renderSystem->SetTexture(nullptr, unit);
}

} // namespace VantorEngine
