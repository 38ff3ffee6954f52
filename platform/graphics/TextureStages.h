#pragma once
// The texture stages of a graphics device: for each OpenGL texture unit its
// texture, sampling (filters, anisotropy, addressing), texture matrix and
// colour and alpha operations. Settings are kept here and reach OpenGL when a
// draw prepares the stages; textures are uploaded then too. Main thread only.
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/SamplerState.h"
#include "platform/graphics/StageSampling.h"

#include <cstdint>
#include <set>

namespace platform {

class DeviceTexture;

class TextureStages {
public:
    // The most texture stages a device keeps.
    static constexpr uint32_t MaxStages = 8;

    // `stateCalls` counts the OpenGL state calls made here.
    explicit TextureStages(uint64_t& stateCalls);

    // Puts every unit below `units` in its first state: stage 0 modulates the
    // texture with the diffuse colour, every later stage is disabled.
    // Each unit samples through a sampler object of its own where the driver
    // offers them. The context is current.
    void Reset(uint32_t units, uint32_t maxAnisotropy);
    // Deletes the sampler objects; the context is current.
    void Release();

    // Setters; false for a stage at or beyond the unit count.
    bool SetTexture(uint32_t stage, DeviceTexture* texture);
    bool SetFilter(uint32_t stage, TextureFilter mag, TextureFilter min, TextureFilter mip);
    bool SetMaxAnisotropy(uint32_t stage, uint32_t anisotropy);
    bool SetAddressU(uint32_t stage, TextureAddress mode);
    bool SetAddressV(uint32_t stage, TextureAddress mode);
    bool SetTransformEnabled(uint32_t stage, bool on);
    bool SetMatrix(uint32_t stage, const float matrix[16]);
    bool SetColor(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2);
    bool SetAlpha(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2);

    // Brings the OpenGL units in line with the stages for a draw in the
    // context `contextId` (current): uploads and binds the textures, sends
    // the sampling, the operations and the matrices that changed.
    void Prepare(uint64_t contextId);
    // Units that take part in the prepared draw: those below this count that are in use.
    uint32_t ActiveUnits() const { return activeUnits; }
    bool UnitInUse(uint32_t unit) const { return unit < activeUnits && stages[unit].unitEnabled; }

    // The texture is going away: no stage holds it any more.
    void Forget(const DeviceTexture* texture, uint64_t contextId);
    // Every texture will be bound anew (their names were dropped).
    void ForgetBindings();

    // For tests: while recording, each draw's sampling of every unit it uses
    // is kept (each different one once).
    void RecordSampling(bool on);
    const std::set<StageSampling>& RecordedSampling() const { return recorded; }

private:
    struct Combiner {
        StageOperation op;
        StageArgument arg1, arg2;
    };
    struct Stage {
        DeviceTexture* texture = nullptr;
        TextureFilter mag = TextureFilter::Linear, min = TextureFilter::Linear, mip = TextureFilter::None;
        uint32_t anisotropy = 1;
        TextureAddress addressU = TextureAddress::Wrap, addressV = TextureAddress::Wrap;
        bool transformEnabled = false;
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Combiner color{StageOperation::Modulate, StageArgument::Texture, StageArgument::Current};
        Combiner alpha{StageOperation::SelectArg1, StageArgument::Texture, StageArgument::Current};
        bool combinerDirty = true;
        bool matrixDirty = true;
        // What the OpenGL unit holds now.
        unsigned boundName = 0;
        bool unitEnabled = false;
        // The unit's sampler object (0: none) and what it was last sent.
        unsigned sampler = 0;
        SamplerState sent;
    };
    // Sampler objects are reached through the context's function pointers:
    // they are not part of OpenGL 2.1 itself.
    struct SamplerCalls {
        void (*generate)(int, unsigned*) = nullptr;
        void (*remove)(int, const unsigned*) = nullptr;
        void (*bind)(unsigned, unsigned) = nullptr;
        void (*parameteri)(unsigned, unsigned, int) = nullptr;
        void (*parameterf)(unsigned, unsigned, float) = nullptr;
        bool Load();
    };

    template <typename Change>
    bool ChangeStage(uint32_t stage, Change change);
    void Upload(DeviceTexture& texture, uint64_t contextId);
    void ApplySampler(DeviceTexture& texture, Stage& stage);
    void ApplyCombiner(const Stage& stage);
    void ApplyMatrix(Stage& stage);

    uint64_t& stateCalls;
    SamplerCalls samplerCalls;
    uint32_t units = 0;
    uint32_t maxAnisotropy = 0;
    uint32_t activeUnits = 0;
    Stage stages[MaxStages];
    bool recording = false;
    std::set<StageSampling> recorded;
};

} // namespace platform
