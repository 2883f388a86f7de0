#include "platform/render/render_device.h"

#include "platform/render/shader_program.h"
#include "platform/render/stage_program.h"
#include "platform/render/texture.h"
#include "platform/render/transforms.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <map>

// The frame is drawn upside down as OpenGL sees it, so that its row 0 is the top for rectangles, read-back and
// copies alike. Only `Present` turns it over.

namespace Zuverida::Gpu {
namespace {

/// From a pixel's centre at a whole number to OpenGL's at a half. It is a little less than a half, so that an edge
/// through a row of centres takes them on its top and left on every driver.
constexpr float kCentreShift = 63.0f / 128;
constexpr float kAnisotropy = 4;

GLenum ToGl(Primitive primitive)
{
    return std::array<GLenum, 3>{GL_TRIANGLES, GL_LINES, GL_LINE_STRIP}[static_cast<int>(primitive)];
}

GLint ToGl(Address address)
{
    constexpr GLint kModes[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return kModes[static_cast<int>(address)];
}

GLint MinificationFilter(const RenderState& state)
{
    if (state.filter == Filter::Point)
        return state.mipMaps ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST;
    return state.mipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

VertexLayout LayoutOfVertex(Space space)
{
    const auto at = [](int offset) { return VertexElement{0, offset, sizeof(Vertex)}; };
    return {space, 3, at(offsetof(Vertex, position)), at(offsetof(Vertex, colour)), {at(offsetof(Vertex, uv))}};
}

ByteView BytesOf(std::span<const Vertex> vertices)
{
    return {reinterpret_cast<const std::uint8_t*>(vertices.data()), vertices.size_bytes()};
}

const void* BufferOffset(std::size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

struct RenderDevice::Resources : QOpenGLFunctions_3_3_Core {
    void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

    GLuint vertexArray = 0;
    GLuint indexBuffer = 0;
    std::vector<GLuint> vertexBuffers;
    std::array<GLuint, kStageCount> samplers{};
    bool hasAnisotropy = false;
    std::map<StageProgramKey, std::unique_ptr<QOpenGLShaderProgram>> programs;
    std::optional<QOpenGLFramebufferObject> frame;
    std::shared_ptr<Texture> frameCopy = std::make_shared<Texture>(QImage());
};

void PrepareApplication()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<RenderDevice> RenderDevice::Create()
{
    auto resources = std::make_unique<Resources>();
    if (!QOpenGLContext::currentContext() || !resources->initializeOpenGLFunctions())
        return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(resources)));
}

RenderDevice::RenderDevice(std::unique_ptr<Resources> owned) : resources(std::move(owned))
{
    Resources& gl = *resources;
    gl.glGenVertexArrays(1, &gl.vertexArray);
    gl.glGenBuffers(1, &gl.indexBuffer);
    gl.glGenSamplers(kStageCount, gl.samplers.data());
    gl.hasAnisotropy = QOpenGLContext::currentContext()->hasExtension("GL_EXT_texture_filter_anisotropic");
}

RenderDevice::~RenderDevice()
{
    Resources& gl = *resources;
    gl.glDeleteVertexArrays(1, &gl.vertexArray);
    gl.glDeleteBuffers(1, &gl.indexBuffer);
    gl.glDeleteBuffers(static_cast<GLsizei>(gl.vertexBuffers.size()), gl.vertexBuffers.data());
    gl.glDeleteSamplers(kStageCount, gl.samplers.data());
}

void RenderDevice::BeginFrame(QSize size, double ratio)
{
    Resources& gl = *resources;
    state = {};
    Texture::DeleteRetired(gl);

    frameSize = size.expandedTo({1, 1});
    pixelRatio = ratio;
    if (!gl.frame || gl.frame->size() != frameSize * ratio)
        gl.frame.emplace(frameSize * ratio, QOpenGLFramebufferObject::Depth, GL_TEXTURE_2D, GL_RGBA8);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, gl.frame->handle());
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDepthFunc(GL_LEQUAL);
}

QSize RenderDevice::GetFrameSize() const
{
    return frameSize;
}

void RenderDevice::Clear(Argb colour)
{
    ClearDepth();
    const QColor clear = QColor::fromRgba(colour);
    resources->glClearColor(clear.redF(), clear.greenF(), clear.blueF(), clear.alphaF());
    resources->glClear(GL_COLOR_BUFFER_BIT);
}

void RenderDevice::ClearDepth()
{
    ApplyScissor(state.scissor);
    resources->glDepthMask(GL_TRUE);
    resources->glClearDepth(1);
    resources->glClear(GL_DEPTH_BUFFER_BIT);
}

void RenderDevice::SetGeometry(const VertexLayout& layout, std::span<const ByteView> streams,
                               std::span<const std::uint32_t> indices)
{
    Resources& gl = *resources;
    space = layout.space;
    indexCount = indices.size();

    gl.glBindVertexArray(gl.vertexArray);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size_bytes(), indices.data(), GL_STREAM_DRAW);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (i == gl.vertexBuffers.size())
            gl.glGenBuffers(1, &gl.vertexBuffers.emplace_back());
        gl.glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffers[i]);
        gl.glBufferData(GL_ARRAY_BUFFER, streams[i].size(), streams[i].data(), GL_STREAM_DRAW);
    }

    const auto bind = [&](GLuint attribute, std::optional<VertexElement> element, GLint size, GLenum type,
                          float absent) {
        if (!element) {
            gl.glDisableVertexAttribArray(attribute);
            QOpenGLContext::currentContext()->functions()->glVertexAttrib4f(attribute, absent, absent, absent, absent);
            return;
        }
        gl.glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffers.at(element->stream));
        gl.glVertexAttribPointer(attribute, size, type, type != GL_FLOAT, element->stride,
                                 BufferOffset(element->offset));
        gl.glEnableVertexAttribArray(attribute);
    };
    bind(kPositionAttribute, layout.position, std::min(layout.positionComponents, 3), GL_FLOAT, 0);
    bind(kColourAttribute, layout.colour, GL_BGRA, GL_UNSIGNED_BYTE, 1);
    for (int n = 0; n < kStageCount; ++n)
        bind(kFirstUvAttribute + n, layout.uv[n], std::clamp(layout.uvComponents[n], 1, 4), GL_FLOAT, 0);
}

void RenderDevice::DrawIndexed(Primitive primitive, std::size_t first, std::size_t count)
{
    if (first >= indexCount)
        return;
    ApplyState();
    resources->glDrawElements(ToGl(primitive), static_cast<GLsizei>(std::min(count, indexCount - first)),
                              GL_UNSIGNED_INT, BufferOffset(first * sizeof(std::uint32_t)));
}

void RenderDevice::Draw(Primitive primitive, Space vertexSpace, std::span<const Vertex> vertices)
{
    SetGeometry(LayoutOfVertex(vertexSpace), std::array{BytesOf(vertices)}, {});
    ApplyState();
    resources->glDrawArrays(ToGl(primitive), 0, static_cast<GLsizei>(vertices.size()));
}

void RenderDevice::DrawQuads(Space vertexSpace, std::span<const Vertex> vertices)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t first = 0; first + 4 <= vertices.size(); first += 4)
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 3, first, first + 2});
    SetGeometry(LayoutOfVertex(vertexSpace), std::array{BytesOf(vertices)}, indices);
    DrawIndexed(Primitive::Triangles, 0, indices.size());
}

QImage RenderDevice::ReadPixels()
{
    Resources& gl = *resources;
    QImage image(gl.frame->size(), QImage::Format_ARGB32);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, gl.frame->handle());
    gl.glReadPixels(0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    return image;
}

std::shared_ptr<Texture> RenderDevice::CopyFrame()
{
    Resources& gl = *resources;
    Texture& copy = *gl.frameCopy;
    copy.Bind(gl, false);
    copy.size = gl.frame->size();
    copy.hasMipMaps = false;
    gl.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, copy.size.width(), copy.size.height(), 0);
    return gl.frameCopy;
}

void RenderDevice::Present(unsigned framebuffer)
{
    Resources& gl = *resources;
    const int width = gl.frame->width(), height = gl.frame->height();
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.frame->handle());
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    gl.glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    for (int n = 0; n < kStageCount; ++n)
        gl.glBindSampler(n, 0);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindVertexArray(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glUseProgram(0);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void RenderDevice::ApplyState()
{
    Resources& gl = *resources;
    gl.Switch(GL_BLEND, state.blending != Blending::Off);
    gl.glBlendFunc(GL_SRC_ALPHA, state.blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl.Switch(GL_DEPTH_TEST, state.depthTest);
    gl.glDepthMask(state.depthWrite);
    gl.glPolygonMode(GL_FRONT_AND_BACK, state.wireframe ? GL_LINE : GL_FILL);
    const QRect viewport = GetRealViewport();
    gl.glViewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());
    ApplyScissor(state.scissor);
    if (state.program)
        ApplyProgram();
    else
        ApplyStages();
}

void RenderDevice::ApplyProgram()
{
    Resources& gl = *resources;
    state.program->program->bind();
    if (state.uniforms) {
        for (const UniformValue& uniform : *state.uniforms) {
            if (uniform.location < 0)
                continue;
            const auto count = static_cast<GLsizei>(uniform.rows);
            switch (uniform.kind) {
            case UniformValue::Kind::Float:
                if (uniform.floats.size() < static_cast<std::size_t>(uniform.rows * uniform.columns))
                    break;
                // A matrix for row vectors, row by row, is OpenGL's for column vectors, column by column.
                if (uniform.rows == 4 && uniform.columns == 4)
                    gl.glUniformMatrix4fv(uniform.location, 1, GL_FALSE, uniform.floats.data());
                else if (uniform.rows == 3 && uniform.columns == 3)
                    gl.glUniformMatrix3fv(uniform.location, 1, GL_FALSE, uniform.floats.data());
                else if (uniform.columns == 1)
                    gl.glUniform1fv(uniform.location, count, uniform.floats.data());
                else if (uniform.columns == 2)
                    gl.glUniform2fv(uniform.location, count, uniform.floats.data());
                else if (uniform.columns == 3)
                    gl.glUniform3fv(uniform.location, count, uniform.floats.data());
                else
                    gl.glUniform4fv(uniform.location, count, uniform.floats.data());
                break;
            case UniformValue::Kind::Int:
            case UniformValue::Kind::Bool:
                if (uniform.ints.empty())
                    break;
                if (uniform.columns == 2 && uniform.ints.size() >= 2)
                    gl.glUniform2iv(uniform.location, 1, uniform.ints.data());
                else
                    gl.glUniform1i(uniform.location, uniform.ints.front());
                break;
            case UniformValue::Kind::Sampler:
                if (!uniform.ints.empty())
                    gl.glUniform1i(uniform.location, uniform.ints.front());
                break;
            }
        }
    }
    for (int n = 0; n < kStageCount; ++n) {
        const TextureStage& stage = state.stages[n];
        if (stage.texture)
            BindStageTexture(n, stage);
    }
}

void RenderDevice::ApplyStages()
{
    Resources& gl = *resources;
    const StageProgramKey key(state);
    std::unique_ptr<QOpenGLShaderProgram>& program = gl.programs[key];
    if (!program)
        program = BuildStageProgram(key);
    program->bind();
    // Rows for row vectors are OpenGL's columns for column vectors.
    const MATRIX4 toClip = GetClipTransform();
    gl.glUniformMatrix4fv(program->uniformLocation("toClip"), 1, GL_FALSE, &toClip.m[0][0]);

    for (int n = 0; n < std::ssize(key.stages); ++n) {
        if (state.stages[n].texture)
            BindStageTexture(n, state.stages[n]);
    }
}

void RenderDevice::BindStageTexture(int n, const TextureStage& stage)
{
    Resources& gl = *resources;
    gl.glActiveTexture(GL_TEXTURE0 + n);
    stage.texture->Bind(gl, state.mipMaps);
    const GLuint sampler = gl.samplers[n];
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, ToGl(stage.addressU));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, ToGl(stage.addressV));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinificationFilter(state));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, state.filter == Filter::Point ? GL_NEAREST : GL_LINEAR);
    if (gl.hasAnisotropy)
        gl.glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                               state.filter == Filter::Anisotropic ? kAnisotropy : 1);
    gl.glBindSampler(n, sampler);
}

void RenderDevice::ApplyScissor(const std::optional<QRect>& rect)
{
    resources->Switch(GL_SCISSOR_TEST, rect.has_value());
    if (rect) {
        const QRect real = ToRealPixels(*rect);
        resources->glScissor(real.x(), real.y(), real.width(), real.height());
    }
}

MATRIX4 RenderDevice::GetClipTransform() const
{
    // OpenGL's depth runs from -1 to 1.
    const MATRIX4 widenDepth = Scaling({1, 1, 2}) * Translation({0, 0, -1});
    if (space == Space::Scene)
        return state.world * state.view * state.projection * Scaling({1, -1, 1}) * widenDepth;

    return GetPixelProjection() * Scaling({1, -1, 1}) * widenDepth;
}

MATRIX4 RenderDevice::GetPixelProjection() const
{
    const QRectF viewport = GetRealViewport();
    const auto ratio = static_cast<float>(pixelRatio);
    const VECTOR3 origin(viewport.x(), viewport.y(), 0), size(viewport.width(), viewport.height(), 0);
    return Scaling({ratio, ratio, 1}) * Translation(VECTOR3{kCentreShift, kCentreShift, 0} - origin) *
           Scaling({2 / size.x, 2 / size.y, 1}) * Translation({-1, -1, 0}) * Scaling({1, -1, 1});
}

QRect RenderDevice::GetRealViewport() const
{
    return ToRealPixels(state.viewport.value_or(QRect({}, frameSize)));
}

QRect RenderDevice::ToRealPixels(const QRect& rect) const
{
    return {rect.topLeft() * pixelRatio, rect.size().expandedTo({0, 0}) * pixelRatio};
}

}  // namespace Zuverida::Gpu
