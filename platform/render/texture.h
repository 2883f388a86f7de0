#pragma once

#include <QImage>

class QOpenGLFunctions_3_3_Core;

namespace Zuverida::Gpu {

/// A picture that any device can draw with. It is made and destroyed without a device: the pixels move to the
/// graphics card when they are first drawn. Row 0 is at v = 0.
class Texture {
public:
    explicit Texture(QImage image);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    QSize GetSize() const { return size; }
    /// Cheaper than a new texture, for pictures that change often.
    void SetImage(QImage image);

private:
    friend class RenderDevice;

    /// Binds it to the active texture unit, complete for the kind of sampling asked for.
    void Bind(QOpenGLFunctions_3_3_Core& gl, bool withMipMaps);
    /// Frees the storage of destroyed textures, which had no context to do it in.
    static void DeleteRetired(QOpenGLFunctions_3_3_Core& gl);

    QImage pending;
    QSize size;
    unsigned name = 0;
    bool hasMipMaps = false;
};

}  // namespace Zuverida::Gpu
