#pragma once

#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <vector>

namespace Zuverida::FormTesting {

/// A view without a camera: 3D points lose their z.
class FlatOwner : public FormOwner {
public:
    float zoom = 1, ratioX = 1, ratioY = 1;

    float GetZoom() const override { return zoom; }
    float GetScaleX() const override { return zoom / ratioX; }
    float GetScaleY() const override { return zoom / ratioY; }
    void SetScale(float z) override { zoom = z; }
    void SetRatios(float x, float y) override
    {
        ratioX = x;
        ratioY = y;
    }
    float GetRatioX() const override { return ratioX; }
    float GetRatioY() const override { return ratioY; }
    VECTOR2 ProjectPoint(const VECTOR3& p) const override { return {p.x * zoom, p.y * zoom}; }
};

inline CPset MakePoint(float x, float y, VECTOR2 in = {}, VECTOR2 out = {})
{
    CPset point(false);
    point.position = {x, y};
    point.inHandle = in;
    point.outHandle = out;
    return point;
}

/// A closed outline through the points; `curved` false draws straight sides.
inline CForm MakePolygon(std::initializer_list<VECTOR2> corners, bool curved = false)
{
    CForm form;
    form.SetCurveFlag(curved);
    for (const VECTOR2& corner : corners)
        form.InsertPoint(MakePoint(corner.x, corner.y));
    form.GetContour(0).closed = true;
    form.UpdateContours();
    return form;
}

inline CForm MakeRectangle(float left, float top, float right, float bottom, bool curved = false)
{
    return MakePolygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, curved);
}

/// The area inside the flattened outline by the even-odd rule, by thin horizontal strips.
inline double Area(const CForm& form, double step = 0.02)
{
    struct Edge {
        VECTOR2 a, b;
    };
    std::vector<Edge> edges;
    float top = 1e9f, bottom = -1e9f;
    for (const CContour& contour : form.Contours())
        for (const CPset& point : contour.points)
            for (int k = 0; k + 1 < std::ssize(point.vertices); ++k) {
                const Edge edge{point.position + point.vertices[k], point.position + point.vertices[k + 1]};
                edges.push_back(edge);
                top = std::min({top, edge.a.y, edge.b.y});
                bottom = std::max({bottom, edge.a.y, edge.b.y});
            }
    double area = 0;
    std::vector<double> xs;
    for (double y = top + step / 2; y < bottom; y += step) {
        xs.clear();
        for (const Edge& e : edges)
            if ((e.a.y <= y) != (e.b.y <= y))
                xs.push_back(e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y));
        std::ranges::sort(xs);
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            area += (xs[i + 1] - xs[i]) * step;
    }
    return area;
}

}  // namespace Zuverida::FormTesting
