#include "platform/render/texture.h"

#include <QOpenGLFunctions_3_3_Core>

#include <vector>

namespace Zuverida::Gpu {
namespace {

/// Process-wide like the textures themselves, since all contexts share their objects.
std::vector<GLuint> retiredNames;

void Upload(QOpenGLFunctions_3_3_Core& gl, QImage image)
{
    GLint limit = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (image.width() > limit || image.height() > limit)
        image = image.scaled(image.size().boundedTo({limit, limit}));
    image.convertTo(QImage::Format_ARGB32);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(image.bytesPerLine() / 4));
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                    image.constBits());
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace

Texture::Texture(QImage image)
{
    SetImage(std::move(image));
}

Texture::~Texture()
{
    if (name != 0)
        retiredNames.push_back(name);
}

void Texture::SetImage(QImage image)
{
    size = image.size();
    pending = std::move(image);
}

void Texture::Bind(QOpenGLFunctions_3_3_Core& gl, bool withMipMaps)
{
    if (name == 0)
        gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    if (!pending.isNull()) {
        Upload(gl, std::exchange(pending, {}));
        hasMipMaps = false;
    }
    if (withMipMaps && !std::exchange(hasMipMaps, true))
        gl.glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::DeleteRetired(QOpenGLFunctions_3_3_Core& gl)
{
    gl.glDeleteTextures(static_cast<GLsizei>(retiredNames.size()), retiredNames.data());
    retiredNames.clear();
}

}  // namespace Zuverida::Gpu
