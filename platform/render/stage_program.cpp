#include "platform/render/stage_program.h"

namespace Zuverida::Gpu {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
uniform mat4 toClip;
in vec3 position;
in vec4 colour;
out vec4 diffuse;
%1
void main()
{
    gl_Position = toClip * vec4(position, 1.0);
    diffuse = colour;
%2}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 diffuse;
out vec4 result;
%1
void main()
{
    vec4 current = diffuse;
    vec4 texel;
%2    result = current;
}
)";

QString Expression(const Combiner& combiner)
{
    constexpr const char* kOperations[] = {"a", "a + b", "a - b", "a * b", "a * b * 2.0", "a * b * 4.0"};
    constexpr const char* kArguments[] = {"current", "diffuse", "texel"};
    QString expression;
    for (const char c : std::string_view(kOperations[static_cast<int>(combiner.operation)])) {
        if (c == 'a' || c == 'b')
            expression += kArguments[static_cast<int>(c == 'a' ? combiner.first : combiner.second)];
        else
            expression += c;
    }
    return expression;
}

QString VertexSource(const StageProgramKey& key)
{
    QString declarations, body;
    for (std::size_t n = 0; n < key.stages.size(); ++n) {
        declarations += QString("in vec2 coordinates%1;\nout vec2 uv%1;\n").arg(n);
        body += QString("    uv%1 = coordinates%1;\n").arg(n);
    }
    return QString(kVertexShader).arg(declarations, body);
}

QString FragmentSource(const StageProgramKey& key)
{
    QString declarations, body;
    for (std::size_t n = 0; n < key.stages.size(); ++n) {
        const StageProgramKey::Stage& stage = key.stages[n];
        declarations += QString("in vec2 uv%1;\nuniform sampler2D picture%1;\n").arg(n);
        body += stage.textured ? QString("    texel = texture(picture%1, uv%1);\n").arg(n) : "    texel = vec4(1.0);\n";
        body += QString("    current = clamp(vec4((%1).rgb, (%2).a), 0.0, 1.0);\n")
                    .arg(Expression(stage.colour), Expression(stage.alpha));
    }
    if (key.alphaTest)
        body += "    if (current.a < 0.5 / 255.0) discard;\n";
    return QString(kFragmentShader).arg(declarations, body);
}

}  // namespace

StageProgramKey::StageProgramKey(const RenderState& state) : alphaTest(state.alphaTest)
{
    for (const TextureStage& stage : state.stages) {
        if (!stage.enabled)
            break;
        stages.push_back({stage.colour, stage.alpha, stage.texture != nullptr});
    }
}

std::unique_ptr<QOpenGLShaderProgram> BuildStageProgram(const StageProgramKey& key)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexSource(key));
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentSource(key));
    program->bindAttributeLocation("position", kPositionAttribute);
    program->bindAttributeLocation("colour", kColourAttribute);
    for (int n = 0; n < std::ssize(key.stages); ++n)
        program->bindAttributeLocation(QString("coordinates%1").arg(n), kFirstUvAttribute + n);
    if (program->bind()) {
        for (int n = 0; n < std::ssize(key.stages); ++n)
            program->setUniformValue(program->uniformLocation(QString("picture%1").arg(n)), n);
    }
    return program;
}

}  // namespace Zuverida::Gpu
