#pragma once

#include "engine/graphics/materials/material_frame.h"
#include "engine/graphics/shaders/shader_composer.h"

#include <optional>

namespace Zuverida {

struct LAYER_FRAMES;

/// What a pass needs in each vertex besides the position.
struct VertexNeeds {
    int coordinateCount = 0;
    bool normals = false;
    bool tangents = false;  ///< And binormals.
    bool colour = false;

    /// Grows to serve `other` too.
    void Include(const VertexNeeds& other);
    /// As hosts receive it: the count in the low 12 bits, and the flags in bits 16 to 18.
    std::uint32_t ToWord() const;
    bool operator==(const VertexNeeds&) const = default;
};

/// The word of VertexNeeds::ToWord also has room for two 2-bit fields: field 0 in bits 12 and 13, field 1 in bits 14
/// and 15. Nothing in the engine gives them a meaning, so they are 0 unless a caller sets them.
constexpr int GetVertexWordField(std::uint32_t word, int field)
{
    return static_cast<int>((word >> (12 + 2 * field)) & 3);
}
/// Replaces the field with the low two bits of `value`, and keeps every other bit.
constexpr std::uint32_t SetVertexWordField(std::uint32_t word, int field, int value)
{
    const int shift = 12 + 2 * field;
    return (word & ~(3u << shift)) | ((static_cast<std::uint32_t>(value) & 3) << shift);
}

/// A texture that a pass binds: a layer's pictures, or else the texture of a sampler variable.
struct PASS_TEXTURE {
    const CTrackMaterial* layer = nullptr;
    std::int32_t valueId = -1;
    const CMaterialLink* materialLink = nullptr;  ///< Holds the frames.
};

/// The part of a render pass that decides the state of the device.
struct PASS_MATERIAL {
    const CTrackMaterial* firstPicture = nullptr;  ///< Gives the blending and the technique.
    std::vector<PASS_TEXTURE> textures;            ///< By stage.
    int vertexProgram = kNoProgram;
    int pixelProgram = kNoProgram;

    bool HasPrograms() const { return vertexProgram != kNoProgram && pixelProgram != kNoProgram; }
};

/// The atlas page on a texture stage.
struct STAGE_TEXTURE {
    int page = MATERIAL_FRAME::kNoPage;
    /// Set when the frames lie on several pages, so that the page depends on the particle. Points into the link.
    const LAYER_FRAMES* varyingFrames = nullptr;

    bool Varies() const { return varyingFrames != nullptr; }
};

struct RENDER_STAGE {
    STAGE_TEXTURE texture;
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;
    /// Never StageOperation::Argument2, which hosts do not know. They mean nothing in a pass with programs.
    StageCombiner colour;
    StageCombiner alpha;
};

/// The complete state of the device for one pass. A new one is the state before the first pass: nothing is known.
struct PASS_STATE {
    enum class Depth {
        UnknownWantTest,  ///< Leaving this state switches the depth test on.
        Unknown,          ///< Leaving this state switches it off.
        NoWrite,
        Write,
    };

    std::optional<BlendMode> blending;
    Depth depth = Depth::Unknown;
    std::optional<bool> alphaTest;
    std::vector<RENDER_STAGE> stages;

    /// Set only for a pass with programs.
    std::int32_t technique = 0;
    int vertexProgram = kNoProgram;
    int pixelProgram = kNoProgram;

    /// Takes the state of a pass whose links are prepared and packed. With `withDepth`, a pass that hides what lies
    /// behind it writes depth.
    void Set(const PASS_MATERIAL& pass, bool withDepth);

    bool HasPrograms() const { return vertexProgram != kNoProgram; }
    int GetStageCount() const { return static_cast<int>(stages.size()); }
};

}  // namespace Zuverida
