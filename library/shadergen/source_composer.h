#pragma once

#include "engine/graphics/shaders/shader_composer.h"

namespace Zuverida {

/// Writes one vertex and one pixel program that serve all techniques of a group, so that their particles can be drawn
/// without a change of programs. A number in each vertex selects the technique.
///
/// It works in three steps: group_plan.h decides, program_writer.h writes, and only then are the passes told. It keeps
/// nothing between groups.
class SourceComposer final : public ShaderComposer {
public:
    /// How a group in GLSL is written: as the fragment that the library writes, or as a whole program.
    enum class GlslForm { Fragment, Program };

    explicit SourceComposer(GlslForm glsl = GlslForm::Fragment) : glsl(glsl) {}

    bool Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const override;

private:
    GlslForm glsl;
};

}  // namespace Zuverida
