#include "engine/curves/form_record.h"

#include "engine/base/archive.h"

namespace Zuverida {
namespace {

void TransferBounds(Archive& archive, FRECT& bounds)
{
    archive.Transfer(bounds.left, bounds.right, bounds.top, bounds.bottom);
}

}  // namespace

void CContour::Serialize(Archive& archive, bool is3d)
{
    archive.Transfer(kind, closed);
    archive.TransferList(points, [&](CPset& point) {
        point.is3d = is3d;
        point.Serialize(archive);
    });
}

void CContour::UpdateSegment(int index, bool curved, bool is3d)
{
    const int count = static_cast<int>(points.size());
    if (index < 0 || index >= count)
        return;
    if (index + 1 < count || closed)
        points[index].BuildSegment(points[(index + 1) % count], curved, is3d);
    else
        points[index].FreeSegment();
}

void CContour::UpdateAllSegments(bool curved, bool is3d)
{
    for (int index = 0; index < std::ssize(points); ++index)
        UpdateSegment(index, curved, is3d);
}

std::array<CBezierPoint, 4> GetEllipsePoints(const FRECT& r)
{
    const float w = r.right - r.left, h = r.bottom - r.top;
    const float cx = r.left + w / 2, cy = r.top + h / 2;
    constexpr float k = 0.27f;
    return {{{.position = {r.left, cy}, .inHandle = {0, k * h}, .outHandle = {0, -k * h}},
             {.position = {cx, r.top}, .inHandle = {-k * w, 0}, .outHandle = {k * w, 0}},
             {.position = {r.right, cy}, .inHandle = {0, -k * h}, .outHandle = {0, k * h}},
             {.position = {cx, r.bottom}, .inHandle = {k * w, 0}, .outHandle = {-k * w, 0}}}};
}

void FormRecord::Serialize(Archive& archive)
{
    archive.Transfer(is3d, placement3d, visible, locked, selected, editMode, handlesOff, smooth, curved);
    archive.TransferList(contours, [&](CContour& contour) { contour.Serialize(archive, is3d); });
    archive.Transfer(transformed, pivotOffset, pivotOffset3d, angle, pivot, pivot3d);
    TransferBounds(archive, viewBounds);
    TransferBounds(archive, hitBounds);
    archive.Transfer(perAxisZoom, ownerValue, kind, manipulatorAngle, orientation, transformBegun, tag);
    archive.Transfer(hasFrame, noSideMarkers, anchorShown, scale, pivotMovable, editable, resizable, rotatable);
    if (archive.IsLoading())
        UpdateContours();
}

void FormRecord::UpdateContours()
{
    for (CContour& contour : contours)
        contour.UpdateAllSegments(curved, is3d);
}

}  // namespace Zuverida
