#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

int lastDrawX = 0;
int lastDrawY = 0;
constexpr int kRememberedOffset = 10000000;

FRECT Around(VECTOR2 p, float half)
{
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

VECTOR2 Rotated(VECTOR2 p, double degrees)
{
    if (degrees - 360 * std::trunc(degrees / 360) == 0)
        return p;
    const double r = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y);
    const double b = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x)) + degrees * PI_D / 180;
    return {static_cast<float>(std::cos(b) * r), static_cast<float>(std::sin(b) * r)};
}

/// The foot of the perpendicular from `p` on the line through `a` and `b`.
VECTOR2 Foot(VECTOR2 p, VECTOR2 a, VECTOR2 b)
{
    const VECTOR2 d = b - a;
    const float length = d.LengthSquared();
    if (length == 0)
        return a;
    return a + d * (Dot(p - a, d) / length);
}

bool NearLine(float x, float y, VECTOR2 a, VECTOR2 b, float tolerance)
{
    FRECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return Contains(Deflated(box, -tolerance, -tolerance), x, y) && LineDistance({x, y}, a, b) <= tolerance;
}

}  // namespace

float CForm::ZoomX() const
{
    if (!owner)
        return 1;
    return data.perAxisZoom ? owner->GetScaleX() : owner->GetZoom();
}

float CForm::ZoomY() const
{
    if (!owner)
        return 1;
    return data.perAxisZoom ? owner->GetScaleY() : owner->GetZoom();
}

float CForm::MarkerScaleX() const
{
    return owner ? owner->GetScaleX() : 1;
}

float CForm::MarkerScaleY() const
{
    return owner ? owner->GetScaleY() : 1;
}

VECTOR2 CForm::ProjectThroughOwner(const VECTOR3& p) const
{
    return owner ? owner->ProjectPoint(p) : VECTOR2{p.x, p.y};
}

VECTOR2 CForm::ToView(VECTOR2 p) const
{
    const float zx = ZoomX(), zy = ZoomY(), sx = data.scale, sy = CForm::GetScaleY();
    if (!data.transformed)
        return {zx * sx * p.x, zy * sy * p.y};
    p += data.pivotOffset;
    p = {p.x * zx * sx, p.y * zy * sy};
    p = Rotated(p, data.angle);
    return p + VECTOR2{data.pivot.x * zx, data.pivot.y * zy};
}

FRECT CForm::ToViewRect(const FRECT& r, bool raw) const
{
    const VECTOR2 a = ToView({r.left, r.top}), b = ToView({r.right, r.bottom});
    FRECT result{a.x, a.y, b.x, b.y};
    if (!raw)
        Normalize(result);
    return result;
}

VECTOR2 CForm::GetPointPosition(int index) const
{
    const CPset* point = GetPoint(index);
    return point ? ToView(point->position) : VECTOR2{};
}

VECTOR2 CForm::GetHandlePosition(int index, bool out) const
{
    const CPset* point = GetPoint(index);
    if (!point)
        return {};
    return ToView(point->position + (out ? point->outHandle : point->inHandle));
}

FRECT CForm::GetBounds()
{
    if (boundsDirty) {
        boundsDirty = false;
        bounds = kEmptyRect;
        for (const CContour& contour : Contours())
            for (const CPset& point : contour.points)
                for (const VECTOR2& v : point.vertices)
                    Extend(bounds, point.position.x + v.x, point.position.y + v.y);
    }
    return bounds;
}

FRECT CForm::GetViewBounds() const
{
    FRECT result = kEmptyRect;
    for (const CContour& contour : Contours())
        for (const CPset& point : contour.points)
            for (const VECTOR2& v : point.vertices) {
                const VECTOR2 p = ToView(point.position + v);
                Extend(result, p.x, p.y);
            }
    return result;
}

void CForm::ResetViewBounds()
{
    data.viewBounds = kEmptyRect;
    data.hitBounds = kEmptyRect;
}

void CForm::ExtendViewBounds(float x, float y)
{
    Extend(data.viewBounds, x, y);
    Extend(data.hitBounds, x, y);
}

void CForm::ExtendViewBounds2(float x, float y)
{
    Extend(data.hitBounds, x, y);
}

FRECT CForm::GetPointRect(int index) const
{
    return Around(GetPointPosition(index), 4);
}

FRECT CForm::GetHandleRect(bool out, int index) const
{
    return Around(GetHandlePosition(index, out), 3);
}

FRECT CForm::GetAnchorRect() const
{
    return Around({data.pivot.x * ZoomX(), data.pivot.y * ZoomY()}, 8);
}

FRECT CForm::GetSegmentBounds(int index) const
{
    const CPset* point = GetPoint(index);
    if (!point)
        return kEmptyRect;
    const VECTOR2 low = point->position + point->boundsMin, high = point->position + point->boundsMax;
    return ToViewRect({low.x, low.y, high.x, high.y});
}

FRECT CForm::GetSubSegmentRect(int index, int vertex, bool raw) const
{
    const CPset* point = GetPoint(index);
    if (!point || vertex < 0 || vertex >= std::ssize(point->vertices))
        return kEmptyRect;
    const VECTOR2 a = point->position + point->vertices[vertex];
    const VECTOR2 b = point->position + point->vertices[std::min<int>(vertex + 1, std::ssize(point->vertices) - 1)];
    return ToViewRect({a.x, a.y, b.x, b.y}, raw);
}

std::array<VECTOR2, 2> CForm::GetSideMarker(int side)
{
    const FRECT plain = GetBounds();
    const float zx = MarkerScaleX(), zy = MarkerScaleY();
    const FRECT b{plain.left - 10 / zx, plain.top - 10 / zy, plain.right + 10 / zx, plain.bottom + 10 / zy};
    const float cx = (plain.left + plain.right) / 2, cy = (plain.top + plain.bottom) / 2;
    std::array<VECTOR2, 2> m;
    switch (side) {
    case 0:
        m = {{{b.left, cy + 8 / zy}, {b.left, cy - 8 / zy}}};
        break;
    case 2:
        m = {{{b.right, cy + 8 / zy}, {b.right, cy - 8 / zy}}};
        break;
    case 1:
        m = {{{cx + 8 / zx, b.top}, {cx - 8 / zx, b.top}}};
        break;
    default:
        m = {{{cx + 8 / zx, b.bottom}, {cx - 8 / zx, b.bottom}}};
        break;
    }
    for (VECTOR2& p : m)
        p = ToView(p);
    return m;
}

std::array<VECTOR2, 3> CForm::GetCornerMarker(int corner)
{
    const FRECT plain = GetBounds();
    const float zx = MarkerScaleX(), zy = MarkerScaleY();
    const FRECT b{plain.left - 10 / zx, plain.top - 10 / zy, plain.right + 10 / zx, plain.bottom + 10 / zy};
    const float ax = 16 / zx, ay = 16 / zy;
    std::array<VECTOR2, 3> m;
    switch (corner) {
    case 0:
        m = {{{b.left, b.top + ay}, {b.left, b.top}, {b.left + ax, b.top}}};
        break;
    case 1:
        m = {{{b.right - ax, b.top}, {b.right, b.top}, {b.right, b.top + ay}}};
        break;
    case 2:
        m = {{{b.right - ax, b.bottom}, {b.right, b.bottom}, {b.right, b.bottom - ay}}};
        break;
    default:
        m = {{{b.left, b.bottom - ay}, {b.left, b.bottom}, {b.left + ax, b.bottom}}};
        break;
    }
    for (VECTOR2& p : m)
        p = ToView(p);
    return m;
}

FRECT CForm::GetSideMarkerRect(int side)
{
    FRECT r = kEmptyRect;
    for (const VECTOR2& p : GetSideMarker(side))
        Extend(r, p.x, p.y);
    return r;
}

FRECT CForm::GetCornerMarkerRect(int corner)
{
    FRECT r = kEmptyRect;
    for (const VECTOR2& p : GetCornerMarker(corner))
        Extend(r, p.x, p.y);
    return r;
}

void CForm::UpdateProjection()
{
    data.pivot = ProjectThroughOwner(data.pivot3d);
    data.pivotOffset = ProjectThroughOwner(data.pivot3d + data.pivotOffset3d) - data.pivot;
}

void CForm::RebuildProjectedContours(int dx, int dy)
{
    projected.clear();
    const VECTOR2 shift{static_cast<float>(dx), static_cast<float>(dy)};
    for (const CContour& source : data.contours) {
        CContour& contour = projected.emplace_back();
        contour.kind = source.kind;
        contour.closed = source.closed;
        for (const CPset& from : source.points) {
            const VECTOR3 at = from.Position3d() + sourceOrigin;
            const VECTOR2 p = ProjectThroughOwner(at);
            CPset point(false);
            point.factor = from.factor;
            point.smooth = from.smooth;
            point.sharp = from.sharp;
            point.inHandle = ProjectThroughOwner(at + from.InHandle3d()) - p;
            point.outHandle = ProjectThroughOwner(at + from.OutHandle3d()) - p;
            std::vector<VECTOR2> vertices;
            const int count = std::min<int>(std::ssize(from.vertices), kBezierVertexCount);
            for (int i = 0; i < count; ++i) {
                const float z = i < std::ssize(from.vertexValues) ? from.vertexValues[i] : 0.0f;
                vertices.push_back(ProjectThroughOwner(at + VECTOR3{from.vertices[i].x, from.vertices[i].y, z}) - p);
            }
            if (!vertices.empty())
                point.SetSegment(std::move(vertices));
            point.position = p - shift;
            point.selected = from.selected;
            contour.points.push_back(std::move(point));
        }
    }
    boundsDirty = true;
}

void CForm::ReprojectContours()
{
    if (data.is3d)
        RebuildProjectedContours(lastDrawX, lastDrawY);
}

void CForm::Draw(int dx, int dy)
{
    if (dx == kRememberedOffset)
        dx = lastDrawX;
    if (dy == kRememberedOffset)
        dy = lastDrawY;
    lastDrawX = dx;
    lastDrawY = dy;
    ResetViewBounds();
    const VECTOR2 shift{static_cast<float>(dx), static_cast<float>(dy)};
    if (data.placement3d) {
        UpdateProjection();
        if (reference) {
            reference->owner = owner;
            reference->UpdateProjection();
            reference->data.pivot -= shift;
        }
        data.pivot -= shift;
    }
    if (data.is3d) {
        RebuildProjectedContours(dx, dy);
        if (reference) {
            reference->owner = owner;
            reference->RebuildProjectedContours(dx, dy);
        }
        sourceSwitch = false;
    }
}

bool CForm::IsInside(float x, float y)
{
    if (!IsFillable() || !Contains(data.viewBounds, x, y))
        return false;
    const float e = data.viewBounds.right + 1;
    const VECTOR2 from{x, y}, to{e, y};
    const auto passes = [&](const FRECT& r) {
        return r.top <= y && y < r.bottom && ((r.left <= x && r.right >= x) || (r.left > x && e >= r.left));
    };
    bool inside = false;
    int index = 0;
    for (const CContour& contour : Contours()) {
        for (const CPset& point : contour.points) {
            if (passes(GetSegmentBounds(index))) {
                for (int k = 0; k + 1 < std::ssize(point.vertices); ++k) {
                    if (!passes(GetSubSegmentRect(index, k)))
                        continue;
                    const FRECT ends = GetSubSegmentRect(index, k, true);
                    if (IntersectSegments2D(from, to, {ends.left, ends.top}, {ends.right, ends.bottom}))
                        inside = !inside;
                }
            }
            ++index;
        }
        // The contours of a 3D form are separate areas.
        if (data.is3d && inside)
            break;
    }
    return inside;
}

bool CForm::GetSelectionNeighbours(SELECTION_NEIGHBOURS& previous, SELECTION_NEIGHBOURS& selected,
                                   SELECTION_NEIGHBOURS& next) const
{
    previous = selected = next = {};
    int found = -1;
    int index = 0;
    for (const CContour& contour : Contours())
        for (const CPset& point : contour.points) {
            if (point.selected) {
                if (found >= 0)
                    return false;
                found = index;
            }
            ++index;
        }
    if (found < 0)
        return false;
    selected.index = found;
    const int before = GetPreviousPointIndex(found);
    if (before >= 0) {
        selected.hasPrevious = true;
        previous.index = before;
        previous.hasNext = true;
    }
    const int after = GetNextPointIndex(found);
    if (after >= 0) {
        selected.hasNext = true;
        next.index = after;
        next.hasPrevious = true;
    }
    return true;
}

void CForm::HitTest(float x, float y, FORM_HIT& hit)
{
    if (hit.kind != FormHitKind::None)
        return;
    sourceSwitch = false;
    FRECT rect{};
    if (data.selected || IsMaskForm()) {
        if (data.transformed && data.anchorShown && Contains(GetAnchorRect(), x, y)) {
            hit.kind = FormHitKind::Anchor;
            rect = GetAnchorRect();
        } else if (Contains(GetHitRect(), x, y)) {
            rect = GetHitRect();
            if (HasEditablePoints()) {
                SELECTION_NEIGHBOURS previous, selected, next;
                if (!data.handlesOff && data.curved && GetSelectionNeighbours(previous, selected, next)) {
                    const struct {
                        int point;
                        bool out;
                        bool offered;
                    } handles[] = {{previous.index, true, previous.index >= 0},
                                   {next.index, false, next.index >= 0},
                                   {selected.index, false, selected.hasPrevious},
                                   {selected.index, true, selected.hasNext}};
                    for (const auto& handle : handles) {
                        if (handle.offered && Contains(GetHandleRect(handle.out, handle.point), x, y)) {
                            hit.kind = FormHitKind::Handle;
                            hit.point = handle.point;
                            hit.handleSide = handle.out ? 1 : 0;
                            rect = GetHandleRect(handle.out, handle.point);
                            break;
                        }
                    }
                }
                const int count = GetPointCount();
                for (int i = 0; hit.kind == FormHitKind::None && i < count; ++i)
                    if (Contains(GetPointRect(i), x, y)) {
                        hit.kind = FormHitKind::Point;
                        hit.point = i;
                        rect = GetPointRect(i);
                    }
                for (int j = 0; hit.kind == FormHitKind::None && !data.handlesOff && j < count; ++j) {
                    const CPset& point = *GetPoint(j);
                    if (!Contains(Deflated(GetSegmentBounds(j), -3, -3), x, y))
                        continue;
                    const int n = static_cast<int>(point.vertices.size());
                    for (int k = 0; k + 1 < n; ++k) {
                        if (!Contains(Deflated(GetSubSegmentRect(j, k), -3, -3), x, y))
                            continue;
                        const VECTOR2 c = ToView(point.position + point.vertices[k]);
                        const VECTOR2 g = ToView(point.position + point.vertices[k + 1]);
                        if (LineDistance({x, y}, c, g) > 3)
                            continue;
                        const VECTOR2 f = Foot({x, y}, c, g);
                        double numerator, denominator;
                        if (std::abs(g.y - c.y) < std::abs(g.x - c.x)) {
                            numerator = f.x - c.x;
                            denominator = g.x - c.x;
                        } else {
                            numerator = f.y - c.y;
                            denominator = g.y - c.y;
                        }
                        if (numerator == 0)
                            numerator = 1e-16;
                        const double fraction = denominator == 0 ? 0 : numerator / denominator;
                        hit.kind = FormHitKind::Segment;
                        hit.point = j;
                        hit.vertexIndex = k;
                        hit.t = (k + fraction) / (n - 1);
                        rect = {};
                        break;
                    }
                }
            }
            if (HasFrame() && hit.kind == FormHitKind::None && data.selected) {
                for (int corner = 0; corner < 4 && hit.kind == FormHitKind::None; ++corner) {
                    if (!Contains(Deflated(GetCornerMarkerRect(corner), -3, -3), x, y))
                        continue;
                    const auto m = GetCornerMarker(corner);
                    if (NearLine(x, y, m[0], m[1], 3) || NearLine(x, y, m[1], m[2], 3)) {
                        hit.kind = FormHitKind::Corner;
                        hit.corner = corner;
                        rect = GetCornerMarkerRect(corner);
                    }
                }
                for (int side = 0; side < 4 && hit.kind == FormHitKind::None && !data.noSideMarkers; ++side) {
                    if (!Contains(Deflated(GetSideMarkerRect(side), -3, -3), x, y))
                        continue;
                    const auto m = GetSideMarker(side);
                    if (NearLine(x, y, m[0], m[1], 3)) {
                        hit.kind = FormHitKind::Side;
                        hit.side = side;
                        rect = GetSideMarkerRect(side);
                    }
                }
            }
            if (hit.kind == FormHitKind::None && !IsMaskForm() && IsInside(x, y)) {
                hit.kind = FormHitKind::Inside;
                rect = GetViewRect();
            }
        }
    } else if (IsInside(x, y)) {
        hit.kind = FormHitKind::Inside;
        rect = GetViewRect();
    }
    if (hit.kind != FormHitKind::None) {
        hit.grabX = x - rect.left;
        hit.grabY = y - rect.top;
    }
    sourceSwitch = data.is3d;
}

}  // namespace Zuverida
