#pragma once

#include "engine/base/bytes.h"
#include "platform/render/geometry.h"

#include <QImage>

#include <span>

namespace Zuverida::Gpu {

/// Asks for OpenGL 3.3 core and for contexts that share their objects. Call it before the application is made.
void PrepareApplication();

/// Draws into a frame of its own, with colour, alpha and depth, whose row 0 is the top.
///
/// It belongs to the OpenGL context that is current when it is made, and that context must be current for every
/// call and for its destruction. A draw applies the whole of `state`, so nothing that others do to the context
/// between frames matters. Sizes, rectangles and pixel positions are in the window system's pixels.
class RenderDevice {
public:
    /// Null when the current context is not OpenGL 3.3, or there is none.
    static std::unique_ptr<RenderDevice> Create();
    ~RenderDevice();

    RenderState state;

    /// Resets `state`. The frame has `pixelRatio` real pixels for each of `size`, and is undefined until cleared.
    void BeginFrame(QSize size, double pixelRatio = 1);
    QSize GetFrameSize() const;
    /// Real pixels of the frame for each of its size.
    double GetPixelRatio() const { return pixelRatio; }

    /// Colour and depth, of the whole frame or of the scissor rectangle.
    void Clear(Argb colour);
    void ClearDepth();

    /// Copies vertices and indices to the device for any number of `DrawIndexed` calls.
    void SetGeometry(const VertexLayout& layout, std::span<const ByteView> streams,
                     std::span<const std::uint32_t> indices);
    /// What lies beyond the indices that were set is left out.
    void DrawIndexed(Primitive primitive, std::size_t firstIndex, std::size_t indexCount);

    /// Replaces the geometry that was set.
    void Draw(Primitive primitive, Space space, std::span<const Vertex> vertices);
    /// The same for quads of four vertices each, given in order around the edge.
    void DrawQuads(Space space, std::span<const Vertex> vertices);

    /// The frame so far, in real pixels, with its alpha and not premultiplied.
    QImage ReadPixels();
    /// The same as a texture, without leaving the graphics card. The next call overwrites it.
    std::shared_ptr<Texture> CopyFrame();

    /// Shows the frame, opaque, in a framebuffer of the same size (a widget's), and leaves the context as a
    /// `QPainter` expects it.
    void Present(unsigned framebuffer);

    /// What a program's matrices must take window pixels to, so that they land where the stages draw them: the
    /// pixels' transform to clip space before OpenGL's turn of y and depth.
    MATRIX4 GetPixelProjection() const;

private:
    struct Resources;
    explicit RenderDevice(std::unique_ptr<Resources> resources);

    void ApplyState();
    void ApplyStages();
    void ApplyProgram();
    void BindStageTexture(int n, const TextureStage& stage);
    void ApplyScissor(const std::optional<QRect>& rect);
    MATRIX4 GetClipTransform() const;
    QRect GetRealViewport() const;
    QRect ToRealPixels(const QRect& rect) const;

    std::unique_ptr<Resources> resources;
    QSize frameSize;
    double pixelRatio = 1;
    Space space = Space::Scene;
    std::size_t indexCount = 0;
};

}  // namespace Zuverida::Gpu
