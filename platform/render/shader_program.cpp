#include "platform/render/shader_program.h"

#include "platform/render/shader_compiler.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

namespace Zuverida::Gpu {

std::shared_ptr<ShaderProgram> ShaderProgram::Link(const std::string& vertexGlsl, const std::string& pixelGlsl,
                                                   std::string& log)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    const bool linked = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexGlsl.c_str()) &&
                        program->addShaderFromSourceCode(QOpenGLShader::Fragment, pixelGlsl.c_str()) && program->link();
    log = program->log().toStdString();
    if (!linked)
        return nullptr;
    return std::shared_ptr<ShaderProgram>(new ShaderProgram(std::move(program)));
}

bool ShaderProgram::CheckLink(const std::string& vertexGlsl, const std::string& pixelGlsl, std::string& log)
{
    if (QOpenGLContext::currentContext())
        return Link(vertexGlsl, pixelGlsl, log) != nullptr;
    if (!QGuiApplication::instance())
        return true;
    // Kept for the next check: a context is slow to make.
    static QOffscreenSurface* surface = nullptr;
    static QOpenGLContext* context = nullptr;
    if (!context) {
        surface = new QOffscreenSurface;
        surface->create();
        context = new QOpenGLContext;
        if (!context->create()) {
            delete context;
            context = nullptr;
            return true;
        }
    }
    if (!context->makeCurrent(surface))
        return true;
    const bool linked = Link(vertexGlsl, pixelGlsl, log) != nullptr;
    context->doneCurrent();
    return linked;
}

ShaderProgram::ShaderProgram(std::unique_ptr<QOpenGLShaderProgram> linked) : program(std::move(linked)) {}

ShaderProgram::~ShaderProgram() = default;

int ShaderProgram::FindUniform(const std::string& name, ShaderStage stage) const
{
    const int inBlock = program->uniformLocation((GetGlobalsBlockName(stage) + '.' + name).c_str());
    return inBlock >= 0 ? inBlock : program->uniformLocation(name.c_str());
}

}  // namespace Zuverida::Gpu
