/*
 * Keeps the state of each texture stage and turns it into fixed-function OpenGL calls. The setters
 * only record values and mark what changed; Prepare, called with the context current, then
 * uploads, binds and configures the units that take part and switches off the rest. What was last
 * sent is remembered per stage, or per texture when there are no sampler objects, so that repeated
 * draws send little. Reset must run first in a new context, because it sets up the units that the
 * setters accept.
 */
#include "platform/graphics/TextureStages.h"

#include "platform/graphics/DeviceTexture.h"
#include "platform/graphics/GraphicsContext.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <mutex>
#include <type_traits>

namespace platform {

namespace {

// GL_PREVIOUS on unit 0 is the primary colour, which gives Current its meaning of diffuse at stage
// 0.
GLint ArgumentToGl(StageArgument argument)
{
    switch (argument) {
    case StageArgument::Texture:
        return GL_TEXTURE;
    case StageArgument::Diffuse:
        return GL_PRIMARY_COLOR;
    case StageArgument::Current:
        return GL_PREVIOUS;
    }
    return GL_PREVIOUS;
}

} // namespace

TextureStages::TextureStages(uint64_t& calls) : stateCalls(calls) {}

// Loads all five entry points or reports false, in which case Reset creates no samplers and
// ApplySampler falls back to texture parameters. The extension is checked first because a non-null
// address alone does not prove that the driver supports the function.
bool TextureStages::SamplerCalls::Load()
{
    if (!GraphicsContext::HasExtension("GL_ARB_sampler_objects"))
        return false;
    auto load = [](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_GL_GetProcAddress(name));
        return function != nullptr;
    };
    return load(generate, "glGenSamplers") && load(remove, "glDeleteSamplers") && load(bind, "glBindSampler") &&
           load(parameteri, "glSamplerParameteri") && load(parameterf, "glSamplerParameterf");
}

void TextureStages::Reset(uint32_t unitCount, uint32_t anisotropyLimit)
{
    // The old samplers are deleted before Load overwrites the function pointers that delete them.
    Release();
    const bool samplers = samplerCalls.Load();
    units = std::min(unitCount, MaxStages);
    maxAnisotropy = anisotropyLimit;
    activeUnits = 0;
    for (uint32_t unit = 0; unit < units; ++unit) {
        Stage& stage = stages[unit];
        stage = Stage();
        // Later stages start disabled, so the run counted by Prepare cannot go past stage 0 until
        // SetColor gives stage 1 an operation.
        if (unit > 0) {
            stage.color.op = StageOperation::Disable;
            stage.alpha.op = StageOperation::Disable;
        }
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        // The combiner parameters sent by ApplyCombiner take effect only in GL_COMBINE mode.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        if (samplers) {
            samplerCalls.generate(1, &stage.sampler);
            samplerCalls.bind(unit, stage.sampler);
        }
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    // Unit 0 and the modelview matrix are left selected, so matrix calls made after this do not
    // land on a texture matrix.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
}

// Goes through the whole array and not just the units in use, since an earlier Reset may have set
// up more of them. A stage without a sampler is skipped, so the function pointer is not called
// when Load failed, and clearing the name makes a second Release harmless.
void TextureStages::Release()
{
    for (Stage& stage : stages) {
        if (stage.sampler)
            samplerCalls.remove(1, &stage.sampler);
        stage.sampler = 0;
    }
}

// The shared bounds check of the setters: a stage at or beyond the unit count changes nothing and
// returns false. With 4 units, stages 0 to 3 are accepted.
template <typename Change>
bool TextureStages::ChangeStage(uint32_t stage, Change change)
{
    if (stage >= units)
        return false;
    change(stages[stage]);
    return true;
}

// Stores the bare pointer; Forget has to clear it before the texture goes away. Null makes the
// next Prepare switch the unit off.
bool TextureStages::SetTexture(uint32_t stage, DeviceTexture* texture)
{
    return ChangeStage(stage, [texture](Stage& s) { s.texture = texture; });
}

bool TextureStages::SetFilter(uint32_t stage, TextureFilter mag, TextureFilter min, TextureFilter mip)
{
    return ChangeStage(stage, [=](Stage& s) {
        s.mag = mag;
        s.min = min;
        s.mip = mip;
    });
}

bool TextureStages::SetMaxAnisotropy(uint32_t stage, uint32_t anisotropy)
{
    // A request of 0 is raised to 1, which means no anisotropy; the device's upper limit is
    // applied later, in ApplySampler.
    return ChangeStage(stage, [=](Stage& s) { s.anisotropy = std::max<uint32_t>(anisotropy, 1); });
}

bool TextureStages::SetAddressU(uint32_t stage, TextureAddress address)
{
    return ChangeStage(stage, [=](Stage& s) { s.addressU = address; });
}

bool TextureStages::SetAddressV(uint32_t stage, TextureAddress address)
{
    return ChangeStage(stage, [=](Stage& s) { s.addressV = address; });
}

bool TextureStages::SetTransformEnabled(uint32_t stage, bool on)
{
    // The stored matrix is kept when the transform is turned off; ApplyMatrix then loads the
    // identity, and turning it on again brings the matrix back.
    return ChangeStage(stage, [=](Stage& s) {
        s.transformEnabled = on;
        s.matrixDirty = true;
    });
}

bool TextureStages::SetMatrix(uint32_t stage, const float matrix[16])
{
    return ChangeStage(stage, [matrix](Stage& s) {
        std::copy(matrix, matrix + 16, s.matrix);
        s.matrixDirty = true;
    });
}

// The colour operation also decides how many stages run: Prepare stops at the first one that is
// Disable. The alpha operation has no such effect.
bool TextureStages::SetColor(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2)
{
    return ChangeStage(stage, [=](Stage& s) {
        s.color = {op, arg1, arg2};
        s.combinerDirty = true;
    });
}

bool TextureStages::SetAlpha(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2)
{
    return ChangeStage(stage, [=](Stage& s) {
        s.alpha = {op, arg1, arg2};
        s.combinerDirty = true;
    });
}

// The caller holds the texture's mutex and has selected the unit. The texture is left bound there,
// which lets Prepare record the name without binding again.
void TextureStages::Upload(DeviceTexture& texture, uint64_t contextId)
{
    DeviceTexture::Upload& upload = texture.upload;
    // A name belongs to the context that made it, so a texture last uploaded elsewhere gets a
    // fresh record and a new name here.
    if (upload.context != contextId || upload.name == 0) {
        upload = DeviceTexture::Upload();
        glGenTextures(1, &upload.name);
        upload.context = contextId;
    }
    glBindTexture(GL_TEXTURE_2D, upload.name);
    const GLint format = texture.alpha ? GL_RGBA8 : GL_RGB8;
    // A level dropped after an earlier upload is read again from the source
    // into a buffer that lives only for this upload.
    std::vector<uint8_t> refilled;
    for (uint32_t level = 0; level < texture.levels.size(); ++level) {
        const std::vector<uint8_t>* pixels = &texture.levels[level];
        // Levels are held as 4 bytes per pixel, so 64 x 32 needs 8192 bytes. Any other size, such
        // as the empty buffer left by an earlier upload, means the pixels must be fetched again.
        const size_t bytes = size_t(texture.LevelWidth(level)) * texture.LevelHeight(level) * 4;
        if (pixels->size() != bytes) {
            uint32_t bytesPerPixel = 0;
            const uint8_t* from = texture.source ? texture.source(level, bytesPerPixel) : nullptr;
            // Without usable source pixels the level is filled with zeros, because glTexImage2D
            // reads the full size from the buffer whatever it holds.
            if (from && (bytesPerPixel == 3 || bytesPerPixel == 4))
                texture.CopyLevel(level, from, bytesPerPixel, refilled);
            else
                refilled.assign(bytes, 0);
            pixels = &refilled;
        }
        glTexImage2D(GL_TEXTURE_2D, GLint(level), format, GLsizei(texture.LevelWidth(level)),
                     GLsizei(texture.LevelHeight(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    // The owner keeps the pixels: the driver has its copy now, and the
    // texture needs none until the next upload.
    if (texture.source)
        for (std::vector<uint8_t>& level : texture.levels)
            std::vector<uint8_t>().swap(level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Tells OpenGL where the chain ends: 3 levels give 2. Without this, a chain that stops before
    // 1 x 1 would count as incomplete under a mip-map filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.levels.size() - 1));
    // The texture's own sampling parameters are sent again.
    upload.sampling = SamplerState();
    texture.dirty = false;
    stateCalls += 3;
}

// Clears the record when turned off as well as on, so results must be read before recording stops.
void TextureStages::RecordSampling(bool on)
{
    recording = on;
    recorded.clear();
}

// Works on the selected unit with the texture bound to it and its mutex held, since the fallback
// path changes the texture's own parameters and record.
void TextureStages::ApplySampler(DeviceTexture& texture, Stage& stage)
{
    // A mip-map filter is chosen only when there is more than one level and the stage asks for
    // mips. With 4 levels, a Linear minify filter and a Point mip filter, the result is
    // GL_LINEAR_MIPMAP_NEAREST.
    const bool mipmapped = texture.levels.size() > 1 && stage.mip != TextureFilter::None;
    const bool linearMin = stage.min == TextureFilter::Linear || stage.min == TextureFilter::Anisotropic;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mipmapped) {
        const bool linearMip = stage.mip != TextureFilter::Point;
        minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                              : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    const GLint magFilter =
        (stage.mag == TextureFilter::Linear || stage.mag == TextureFilter::Anisotropic) ? GL_LINEAR : GL_NEAREST;
    const GLint wrapS = stage.addressU == TextureAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint wrapT = stage.addressV == TextureAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    float anisotropy = 1.0f;
    // Either filter being Anisotropic is enough. A request of 16 on a device limited to 8 gives 8;
    // without an anisotropic filter the value stays 1.
    if ((stage.mag == TextureFilter::Anisotropic || stage.min == TextureFilter::Anisotropic) && maxAnisotropy > 1)
        anisotropy = float(std::min(stage.anisotropy, maxAnisotropy));
    if (recording) {
        const auto linear = [](TextureFilter f) { return f == TextureFilter::Point ? f : TextureFilter::Linear; };
        const TextureFilter mip = !mipmapped                          ? TextureFilter::None
                                  : stage.mip == TextureFilter::Point ? TextureFilter::Point
                                                                      : TextureFilter::Linear;
        // The stage number comes from pointer arithmetic, so the stage passed in must be an
        // element of the stages array.
        recorded.insert({uint32_t(&stage - stages), linear(stage.mag), linear(stage.min), mip, uint32_t(anisotropy)});
    }

    // With sampler objects the settings belong to the stage's own sampler, so
    // one texture on two stages is sampled two ways; without them they belong
    // to the texture, and the stage bound last decides for both.
    const bool ownSampler = stage.sampler != 0;
    // The record follows the object that holds the parameters. A fresh record is all zeros, which
    // equals none of the filter or wrap values sent below, so each of them goes out the first
    // time.
    SamplerState& sent = ownSampler ? stage.sent : texture.upload.sampling;
    // A parameter is sent only when it differs from what was sent before.
    auto send = [&](GLenum parameter, int& current, GLint value) {
        if (current == value)
            return;
        if (ownSampler)
            samplerCalls.parameteri(stage.sampler, parameter, value);
        else
            glTexParameteri(GL_TEXTURE_2D, parameter, value);
        current = value;
        ++stateCalls;
    };
    send(GL_TEXTURE_MIN_FILTER, sent.minFilter, minFilter);
    send(GL_TEXTURE_MAG_FILTER, sent.magFilter, magFilter);
    send(GL_TEXTURE_WRAP_S, sent.wrapS, wrapS);
    send(GL_TEXTURE_WRAP_T, sent.wrapT, wrapT);
    // With a limit of 0 the anisotropy parameter is not sent at all.
    if (maxAnisotropy > 0 && sent.anisotropy != anisotropy) {
        if (ownSampler)
            samplerCalls.parameterf(stage.sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        else
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        sent.anisotropy = anisotropy;
        ++stateCalls;
    }
}

// Sends the colour and the alpha combiner of the selected unit, eight parameters each. Both go
// through the same code; the part tables supply the parameter names.
void TextureStages::ApplyCombiner(const Stage& stage)
{
    struct Part {
        GLenum combine, source0, source1, source2, operand0, operand1, operand2, scale;
    };
    const Part rgb{GL_COMBINE_RGB,  GL_SOURCE0_RGB,  GL_SOURCE1_RGB,  GL_SOURCE2_RGB,
                   GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB, GL_RGB_SCALE};
    const Part alpha{GL_COMBINE_ALPHA,  GL_SOURCE0_ALPHA,  GL_SOURCE1_ALPHA,  GL_SOURCE2_ALPHA,
                     GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA, GL_ALPHA_SCALE};
    auto send = [this](const Part& part, GLint operand, const Combiner& combiner) {
        const StageOperation op = combiner.op;
        GLint combine = GL_MODULATE, source0 = ArgumentToGl(combiner.arg1), source1 = ArgumentToGl(combiner.arg2);
        GLint source2 = GL_PREVIOUS;
        float scale = 1.0f;
        switch (op) {
        // Reached for alpha only, because Prepare does not configure a stage whose colour
        // operation is Disable: the previous alpha passes through unchanged.
        case StageOperation::Disable:
            combine = GL_REPLACE;
            source0 = GL_PREVIOUS;
            break;
        case StageOperation::SelectArg1:
            combine = GL_REPLACE;
            break;
        // GL_REPLACE reads source 0 alone, so the second argument is moved there.
        case StageOperation::SelectArg2:
            combine = GL_REPLACE;
            source0 = source1;
            break;
        case StageOperation::Modulate:
            break;
        // The scale is applied to the product before OpenGL clamps it: 0.5 x 0.8 gives 0.8 at 2x,
        // and 1.6 cut to 1 at 4x.
        case StageOperation::Modulate2x:
            scale = 2.0f;
            break;
        case StageOperation::Modulate4x:
            scale = 4.0f;
            break;
        case StageOperation::Add:
            combine = GL_ADD;
            break;
        case StageOperation::AddSigned:
            combine = GL_ADD_SIGNED;
            break;
        case StageOperation::Subtract:
            combine = GL_SUBTRACT;
            break;
        // GL_INTERPOLATE computes source0 x a + source1 x (1 - a) with a from source 2: a vertex
        // alpha of 0.25 takes a quarter of arg1 and three quarters of arg2.
        case StageOperation::BlendDiffuseAlpha:
            combine = GL_INTERPOLATE;
            source2 = GL_PRIMARY_COLOR;
            break;
        case StageOperation::BlendTextureAlpha:
            combine = GL_INTERPOLATE;
            source2 = GL_TEXTURE;
            break;
        case StageOperation::BlendCurrentAlpha:
            combine = GL_INTERPOLATE;
            source2 = GL_PREVIOUS;
            break;
        }
        // The full set is sent each time, so no source or scale remains from the operation used
        // before. Source 2 is read as alpha even for colour, as the blend operations need; the
        // other modes ignore it.
        glTexEnvi(GL_TEXTURE_ENV, part.combine, combine);
        glTexEnvi(GL_TEXTURE_ENV, part.source0, source0);
        glTexEnvi(GL_TEXTURE_ENV, part.operand0, operand);
        glTexEnvi(GL_TEXTURE_ENV, part.source1, source1);
        glTexEnvi(GL_TEXTURE_ENV, part.operand1, operand);
        glTexEnvi(GL_TEXTURE_ENV, part.source2, source2);
        glTexEnvi(GL_TEXTURE_ENV, part.operand2, GL_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, part.scale, scale);
        stateCalls += 8;
    };
    send(rgb, GL_SRC_COLOR, stage.color);
    send(alpha, GL_SRC_ALPHA, stage.alpha);
}

void TextureStages::Prepare(uint64_t contextId)
{
    // The stages run up to the first disabled one.
    uint32_t running = 0;
    // Operations of Modulate, SelectArg1, Disable, Modulate give 2: the last stage is left out
    // although it has an operation.
    while (running < units && stages[running].color.op != StageOperation::Disable)
        ++running;
    activeUnits = 0;
    for (uint32_t unit = 0; unit < units; ++unit) {
        Stage& stage = stages[unit];
        const bool use = unit < running && stage.texture;
        // A unit that is off and stays off costs no call. Its dirty flags are kept, so changes
        // made meanwhile are sent when it is next used.
        if (!use && !stage.unitEnabled)
            continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!use) {
            glDisable(GL_TEXTURE_2D);
            stage.unitEnabled = false;
            ++stateCalls;
            continue;
        }
        DeviceTexture& texture = *stage.texture;
        {
            // Held over both the upload and the sampler step, because they read and change the
            // texture's levels and upload record.
            std::lock_guard<std::mutex> lock(texture.mutex);
            if (texture.dirty || texture.upload.context != contextId) {
                Upload(texture, contextId);
                stage.boundName = texture.upload.name;
            } else if (stage.boundName != texture.upload.name) {
                glBindTexture(GL_TEXTURE_2D, texture.upload.name);
                stage.boundName = texture.upload.name;
                ++stateCalls;
            }
            // Runs on each use without a dirty flag: the comparison with the values last sent
            // finds the changes, including those another stage made to a shared texture.
            ApplySampler(texture, stage);
        }
        if (!stage.unitEnabled) {
            glEnable(GL_TEXTURE_2D);
            stage.unitEnabled = true;
            ++stateCalls;
        }
        if (stage.combinerDirty) {
            ApplyCombiner(stage);
            stage.combinerDirty = false;
        }
        if (stage.matrixDirty)
            ApplyMatrix(stage);
        // One past the highest unit in use, not a count: textures on units 0 and 2 give 3.
        activeUnits = unit + 1;
    }
}

// Acts on the texture matrix of the selected unit, so Prepare must have made that unit active.
void TextureStages::ApplyMatrix(Stage& stage)
{
    // (u, v, 1) times the device matrix becomes (s, t, 0, 1) for
    // OpenGL: the offset row moves from the third row to the fourth.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (stage.transformEnabled) {
        // Both layouts keep the same order in memory, so no transpose is needed. With m[0] = 2,
        // m[4] = 0 and m[8] = 0.25, u = 0.5 becomes 0.5 x 2 + 0.25 = 1.25.
        const float* m = stage.matrix;
        matrix[0] = m[0];
        matrix[1] = m[1];
        matrix[4] = m[4];
        matrix[5] = m[5];
        matrix[12] = m[8];
        matrix[13] = m[9];
    }
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix);
    glMatrixMode(GL_MODELVIEW);
    stage.matrixDirty = false;
    stateCalls += 3;
}

// Must run while the texture and its upload record still exist. The remembered binding is cleared
// too, because OpenGL may give a deleted name to a new texture, and Prepare would then skip a bind
// that is needed. The context is compared because equal names in two contexts are different
// textures.
void TextureStages::Forget(const DeviceTexture* texture, uint64_t contextId)
{
    for (Stage& stage : stages) {
        if (stage.texture == texture)
            stage.texture = nullptr;
        if (texture->upload.name && stage.boundName == texture->upload.name && texture->upload.context == contextId)
            stage.boundName = 0;
    }
}

// For use after other code has bound textures itself: the remembered names no longer hold, and 0
// makes the next Prepare bind each texture in use again.
void TextureStages::ForgetBindings()
{
    for (Stage& stage : stages)
        stage.boundName = 0;
}

} // namespace platform
