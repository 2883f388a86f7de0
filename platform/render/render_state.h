#pragma once

#include "engine/base/math.h"

#include <QRect>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Zuverida::Gpu {

class ShaderProgram;
class Texture;
struct UniformValue;

inline constexpr int kStageCount = 8;

// Where the engine numbers the same choices in its render-state changes, the numbers are the same.

enum class Blending { Normal, Additive, Off };
enum class StageOperation { SelectFirst, Add, Subtract, Modulate, Modulate2x, Modulate4x };
/// `Current` is the result of the stage before; in the first stage, the vertex colour.
enum class StageArgument { Current, Diffuse, Texture };
/// `Border` is transparent black.
enum class Address { Wrap, Mirror, Clamp, Border };
enum class Filter { Point, Linear, Anisotropic };

struct Combiner {
    StageOperation operation = StageOperation::Modulate;
    StageArgument first = StageArgument::Diffuse;
    StageArgument second = StageArgument::Texture;

    auto operator<=>(const Combiner&) const = default;
};

/// Stage n samples with the n-th texture coordinates. Its result is clamped to 0..1.
struct TextureStage {
    /// A stage that is off ends the chain.
    bool enabled = false;
    Combiner colour;
    Combiner alpha;
    /// None reads as opaque white.
    std::shared_ptr<Texture> texture;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
};

/// Everything that a draw depends on but its vertices. The default draws vertex colour times texture, blended.
struct RenderState {
    Blending blending = Blending::Normal;
    std::array<TextureStage, kStageCount> stages{{{.enabled = true}}};
    Filter filter = Filter::Linear;
    bool mipMaps = false;

    /// Nearer or equal passes. While it is off, nothing is written to the depth buffer either.
    bool depthTest = false;
    bool depthWrite = false;
    /// Drops the pixels whose alpha, as a byte, is 0.
    bool alphaTest = false;
    bool wireframe = false;

    /// Left-handed, for row vectors, with depth from 0 to 1.
    MATRIX4 world, view, projection;
    /// Where the projection lands; none is the whole frame. Vertices given in pixels are only clipped by it.
    std::optional<QRect> viewport;
    std::optional<QRect> scissor;

    /// Draws with this program instead of the texture stages, which then only give their textures and addressing,
    /// stage n on texture unit n. The uniforms are set before each draw.
    std::shared_ptr<const ShaderProgram> program;
    std::shared_ptr<const std::vector<UniformValue>> uniforms;
};

}  // namespace Zuverida::Gpu
