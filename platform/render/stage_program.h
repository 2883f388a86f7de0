#pragma once

#include "platform/render/render_state.h"

#include <QOpenGLShaderProgram>

#include <vector>

namespace Zuverida::Gpu {

/// The part of a `RenderState` that is compiled into a program.
struct StageProgramKey {
    struct Stage {
        Combiner colour, alpha;
        bool textured = false;
        auto operator<=>(const Stage&) const = default;
    };

    explicit StageProgramKey(const RenderState& state);
    auto operator<=>(const StageProgramKey&) const = default;

    std::vector<Stage> stages;
    bool alphaTest = false;
};

inline constexpr int kPositionAttribute = 0;
inline constexpr int kColourAttribute = 1;
inline constexpr int kFirstUvAttribute = 2;

/// A program that does what these texture stages do, with stage n on texture unit n and the uniform "toClip" for
/// its matrix. One per combination is much faster on a software renderer than one that branches on uniforms.
std::unique_ptr<QOpenGLShaderProgram> BuildStageProgram(const StageProgramKey& key);

}  // namespace Zuverida::Gpu
