#pragma once

#include "platform/render/render_device.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <vector>

namespace Zuverida {

inline VECTOR3 ToVector(QPointF pixel)
{
    return {static_cast<float>(pixel.x()), static_cast<float>(pixel.y()), 0};
}

/// Collects coloured lines for one draw.
class LineList {
public:
    void Add(const VECTOR3& from, const VECTOR3& to, Gpu::Argb colour)
    {
        vertices.push_back({from, colour, {}});
        vertices.push_back({to, colour, {}});
    }

    void Draw(Gpu::RenderDevice& device, Gpu::Space space) const
    {
        device.Draw(Gpu::Primitive::Lines, space, vertices);
    }

    /// Two a line.
    const std::vector<Gpu::Vertex>& GetVertices() const { return vertices; }

private:
    std::vector<Gpu::Vertex> vertices;
};

/// A quad in pixels that shows a whole texture. The edges of `area` are those between pixels, as for a `QPainter`.
inline std::array<Gpu::Vertex, 4> MakeQuad(QRectF area, Gpu::Argb colour = 0xFFFFFFFF)
{
    area.translate(-0.5, -0.5);
    return {{{ToVector(area.topLeft()), colour, {0, 0}},
             {ToVector(area.topRight()), colour, {1, 0}},
             {ToVector(area.bottomRight()), colour, {1, 1}},
             {ToVector(area.bottomLeft()), colour, {0, 1}}}};
}

}  // namespace Zuverida
