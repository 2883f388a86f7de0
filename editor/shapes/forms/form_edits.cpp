#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

/// A zero extent would divide by zero when a form is fitted or resized.
float NonZero(float extent)
{
    return extent == 0 ? 0.0001f : extent;
}

/// While it lives the owner converts with zoom 1 and, if asked, ratios 1.
class UnitView {
public:
    UnitView(FormOwner* owner, bool ratiosToo) : owner(owner), ratiosToo(ratiosToo)
    {
        if (!owner)
            return;
        zoom = owner->GetZoom();
        ratioX = owner->GetRatioX();
        ratioY = owner->GetRatioY();
        owner->SetScale(1);
        if (ratiosToo)
            owner->SetRatios(1, 1);
    }
    ~UnitView()
    {
        if (!owner)
            return;
        owner->SetScale(zoom);
        if (ratiosToo)
            owner->SetRatios(ratioX, ratioY);
    }
    UnitView(const UnitView&) = delete;
    UnitView& operator=(const UnitView&) = delete;

    float zoom = 1, ratioX = 1, ratioY = 1;

private:
    FormOwner* owner;
    bool ratiosToo;
};

}  // namespace

void CForm::MoveSelectedPoints3D(float dx, float dy, float dz, int)
{
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            if (point.selected)
                point.SetPosition3d(point.Position3d() + VECTOR3{dx, dy, dz});
}

void CForm::MoveSelectedPoints(float dx, float dy, int)
{
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            if (point.selected)
                point.position += VECTOR2{dx, dy};
}

void CForm::Translate(float dx, float dy)
{
    if (data.transformed) {
        data.pivot += VECTOR2{dx, dy};
        return;
    }
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            point.position += VECTOR2{dx, dy};
    boundsDirty = true;
}

void CForm::Rotate(double degrees)
{
    if (!data.transformed || degrees == 0)
        return;
    data.angle += degrees;
    ResetViewBounds();
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i) {
        const VECTOR2 p = GetPointPosition(i);
        ExtendViewBounds(p.x, p.y);
    }
}

void CForm::DragSegment(float dx, float dy, int index, double t)
{
    const int nextIndex = GetNextPointIndex(index);
    CPset* p = GetPoint(index);
    CPset* q = nextIndex >= 0 ? GetPoint(nextIndex) : nullptr;
    if (!p || !q)
        return;
    if (data.curved) {
        const VECTOR2 delta = VECTOR2{dx, dy} / p->factor;
        const VECTOR2 d = q->position - p->position;
        VECTOR2 c1 = p->outHandle;
        VECTOR2 c2 = q->inHandle + d;
        const double u = 1 - t;
        double b1 = 3 * u * u * t, b2 = 3 * u * t * t;
        const double b3 = t * t * t;
        const auto combine = [](double w1, VECTOR2 v1, double w2, VECTOR2 v2, double w3, VECTOR2 v3) {
            return VECTOR2{static_cast<float>(w1 * v1.x + w2 * v2.x + w3 * v3.x),
                           static_cast<float>(w1 * v1.y + w2 * v2.y + w3 * v3.y)};
        };
        const VECTOR2 target = combine(b1, c1, b2, c2, b3, d) + delta;
        if (t < 0.5) {
            const float w = static_cast<float>(2 * t);
            q->inHandle += delta * w;
            c2 = q->inHandle + d;
            if (b1 == 0)
                b1 = 1e-7;
            const VECTOR2 rest = target - combine(b2, c2, b3, d, 0, {});
            p->outHandle = {static_cast<float>(rest.x / b1), static_cast<float>(rest.y / b1)};
        } else {
            const float w = static_cast<float>(2 * u);
            p->outHandle += delta * w;
            c1 = p->outHandle;
            if (b2 == 0)
                b2 = 1e-7;
            const VECTOR2 rest = target - combine(b1, c1, b3, d, 0, {});
            q->inHandle = VECTOR2{static_cast<float>(rest.x / b2), static_cast<float>(rest.y / b2)} - d;
        }
        p->AlignHandles(true);
        q->AlignHandles(false);
    } else {
        p->position += VECTOR2{dx, dy};
        q->position += VECTOR2{dx, dy};
    }
    UpdatePoint(index);
    UpdatePoint(nextIndex);
    UpdatePoint(GetPreviousPointIndex(index));
}

void CForm::DragSegment3D(const VECTOR3& delta, int index, double t)
{
    const int nextIndex = GetNextPointIndex(index);
    CPset* p = GetPoint(index);
    CPset* q = nextIndex >= 0 ? GetPoint(nextIndex) : nullptr;
    if (!p || !q)
        return;
    const VECTOR3 move = data.curved ? delta / p->factor : delta;
    const VECTOR3 p3 = q->Position3d() - p->Position3d();
    VECTOR3 c1 = p->OutHandle3d();
    VECTOR3 c2 = p3 + q->InHandle3d();
    const float u = static_cast<float>(1 - t), tf = static_cast<float>(t);
    float b1 = 3 * u * u * tf, b2 = 3 * u * tf * tf;
    const float b3 = tf * tf * tf;
    const VECTOR3 target = c1 * b1 + c2 * b2 + p3 * b3 + move;
    if (t < 0.5) {
        q->SetInHandle3d(q->InHandle3d() + move * (2 * tf));
        c2 = p3 + q->InHandle3d();
        if (b1 == 0)
            b1 = 1e-7f;
        p->SetOutHandle3d((target - c2 * b2 - p3 * b3) / b1);
    } else {
        p->SetOutHandle3d(p->OutHandle3d() + move * (2 * u));
        c1 = p->OutHandle3d();
        if (b2 == 0)
            b2 = 1e-7f;
        q->SetInHandle3d((target - c1 * b1 - p3 * b3) / b2 - p3);
    }
    UpdatePoint(index);
    UpdatePoint(GetPreviousPointIndex(index));
}

void CForm::SetEditMode(bool on)
{
    if (on == data.editMode)
        return;
    data.editMode = on;
    if (on) {
        if (!data.transformed) {
            data.transformBegun = true;
            BeginTransform(0, 0);
        }
    } else if (data.transformed && data.transformBegun) {
        data.transformBegun = false;
        ApplyTransform();
    }
}

void CForm::BeginTransform(float x, float y)
{
    data.pivotOffset = {x, y};
    if (!data.transformed) {
        data.angle = 0;
        const FRECT b = GetBounds();
        const VECTOR2 centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        data.pivot = centre;
        for (CContour& contour : Contours())
            for (CPset& point : contour.points)
                point.position -= centre;
        UpdateContours();
    }
    data.transformed = true;
}

void CForm::ApplyTransform()
{
    if (!data.transformed)
        return;
    {
        const UnitView unit(owner, false);
        const float rx = owner ? owner->GetRatioX() : 1, ry = owner ? owner->GetRatioY() : 1;
        const int count = GetPointCount();
        std::vector<std::array<VECTOR2, 3>> baked;
        baked.reserve(count);
        for (int i = 0; i < count; ++i) {
            const auto toModel = [&](VECTOR2 v) { return VECTOR2{v.x * rx, v.y * ry}; };
            baked.push_back({toModel(GetPointPosition(i)), toModel(GetHandlePosition(i, false)),
                             toModel(GetHandlePosition(i, true))});
        }
        for (int i = 0; i < count; ++i) {
            CPset& point = *GetPoint(i);
            point.position = baked[i][0];
            point.inHandle = baked[i][1] - baked[i][0];
            point.outHandle = baked[i][2] - baked[i][0];
        }
    }
    UpdateContours();
    data.pivotOffset = {};
    data.angle = 0;
    data.transformed = false;
}

void CForm::FitToRect(const FRECT& r)
{
    const bool ownSwitch = sourceSwitch;
    const bool referenceSwitch = reference ? reference->sourceSwitch : false;
    sourceSwitch = false;
    if (reference)
        reference->sourceSwitch = false;

    const FRECT b = GetBounds();
    const float bw = NonZero(b.right - b.left), bh = NonZero(b.bottom - b.top);
    const float rw = r.right - r.left, rh = r.bottom - r.top;
    const float sx = rw / bw, sy = rh / bh;
    for (CContour& contour : Contours())
        for (CPset& point : contour.points) {
            point.position = {r.left + rw * (point.position.x - b.left) / bw,
                              r.top + rh * (point.position.y - b.top) / bh};
            point.inHandle = {point.inHandle.x * sx, point.inHandle.y * sy};
            point.outHandle = {point.outHandle.x * sx, point.outHandle.y * sy};
        }

    if (!data.is3d) {
        UpdateContours();
    } else if (reference && owner) {
        // The fitted outline is carried back to the 3D points, as displacements from where the drag began.
        const auto& flat = Contours();
        const auto& flatBefore = reference->Contours();
        const auto& sourceBefore = reference->data.contours;
        for (int c = 0; c < std::ssize(data.contours) && c < std::ssize(flat) && c < std::ssize(flatBefore) &&
                        c < std::ssize(sourceBefore);
             ++c) {
            for (int k = 0; k < std::ssize(data.contours[c].points); ++k) {
                if (k >= std::ssize(flat[c].points) || k >= std::ssize(flatBefore[c].points) ||
                    k >= std::ssize(sourceBefore[c].points))
                    break;
                const CPset& n2 = flat[c].points[k];
                const CPset& r2 = flatBefore[c].points[k];
                const CPset& r3 = sourceBefore[c].points[k];
                CPset& n3 = data.contours[c].points[k];
                const VECTOR3 at = r3.Position3d();
                n3.SetPosition3d(at + owner->ScreenDeltaTo3D(n2.position - r2.position, at));
                const VECTOR3 inTip = at + r3.InHandle3d(), outTip = at + r3.OutHandle3d();
                const VECTOR2 inChange = (n2.position + n2.inHandle) - (r2.position + r2.inHandle);
                const VECTOR2 outChange = (n2.position + n2.outHandle) - (r2.position + r2.outHandle);
                n3.SetInHandle3d(inTip + owner->ScreenDeltaTo3D(inChange, inTip) - n3.Position3d());
                n3.SetOutHandle3d(outTip + owner->ScreenDeltaTo3D(outChange, outTip) - n3.Position3d());
            }
        }
        sourceSwitch = true;
        UpdateContours();
        sourceSwitch = false;
        Draw(10000000, 10000000);
        boundsDirty = true;
        GetBounds();
    }

    sourceSwitch = ownSwitch;
    if (reference)
        reference->sourceSwitch = referenceSwitch;
}

namespace {

void PlaceEdge(float& low, float& high, float delta, bool highMoves, bool symmetric, float refLow, float refHigh,
               float centre)
{
    if (highMoves) {
        high += delta;
        low = symmetric ? centre - (high - centre) : refLow;
    } else {
        low += delta;
        high = symmetric ? centre + (centre - low) : refHigh;
    }
}

int WholeMultiple(float extent, float unit)
{
    const int n = RoundToInt(std::abs(extent) / unit);
    return n == 0 ? 1 : n;
}

/// Gives `p` the size `width` x `height`, about the centre or from the edges that stay.
void SetResizedSize(FRECT& p, float width, float height, bool rightMoves, bool bottomMoves, bool symmetric, float cx,
                    float cy)
{
    const float fullW = width * (p.right < p.left ? -1 : 1), fullH = height * (p.bottom < p.top ? -1 : 1);
    if (symmetric) {
        p = {cx - fullW / 2, cy - fullH / 2, cx + fullW / 2, cy + fullH / 2};
        return;
    }
    if (rightMoves)
        p.right = p.left + fullW;
    else
        p.left = p.right - fullW;
    if (bottomMoves)
        p.bottom = p.top + fullH;
    else
        p.top = p.bottom - fullH;
}

}  // namespace

void CForm::ResizeBySide(int side, float dx, bool rightMoves, float dy, bool bottomMoves, bool symmetric, bool whole)
{
    if (!reference)
        return;
    FRECT p = GetBounds();
    const FRECT q = reference->GetBounds();
    const float w = NonZero(Width(q)), h = NonZero(Height(q));
    const float cx = (q.left + q.right) / 2, cy = (q.top + q.bottom) / 2;
    PlaceEdge(p.left, p.right, dx, rightMoves, symmetric, q.left, q.right, cx);
    PlaceEdge(p.top, p.bottom, dy, bottomMoves, symmetric, q.top, q.bottom, cy);
    if (whole) {
        int nx = WholeMultiple(p.right - p.left, w), ny = WholeMultiple(p.bottom - p.top, h);
        if (side == 0 || side == 2)
            ny = 1;
        else
            nx = 1;
        SetResizedSize(p, w * nx, h * ny, rightMoves, bottomMoves, symmetric, cx, cy);
    }
    FitReferenceTo(p);
}

void CForm::ResizeByCorner(float dx, bool rightMoves, float dy, bool bottomMoves, bool symmetric, bool whole,
                           bool keepProportions, FORM_HIT* pressed)
{
    if (!reference)
        return;
    FRECT p = GetBounds();
    const FRECT q = reference->GetBounds();
    const float w = NonZero(Width(q)), h = NonZero(Height(q));
    const float cx = (q.left + q.right) / 2, cy = (q.top + q.bottom) / 2;
    if (keepProportions) {
        const float ratio = w / h;
        const bool same = rightMoves == bottomMoves;
        if (std::abs(dx) < std::abs(dy * ratio)) {
            const float changed = same ? dy * ratio : -dy * ratio;
            if (pressed)
                pressed->grabX -= changed - dx;
            dx = changed;
        } else {
            const float changed = same ? dx / ratio : -dx / ratio;
            if (pressed)
                pressed->grabY -= changed - dy;
            dy = changed;
        }
    }
    PlaceEdge(p.left, p.right, dx, rightMoves, symmetric, q.left, q.right, cx);
    PlaceEdge(p.top, p.bottom, dy, bottomMoves, symmetric, q.top, q.bottom, cy);
    if (whole) {
        const int n = std::max(WholeMultiple(p.right - p.left, w), WholeMultiple(p.bottom - p.top, h));
        SetResizedSize(p, w * n, h * n, rightMoves, bottomMoves, symmetric, cx, cy);
    }
    FitReferenceTo(p);
}

void CForm::FitReferenceTo(const FRECT& p)
{
    std::unique_ptr<CForm> kept = std::move(reference);
    CopyFrom(*kept);
    reference = std::move(kept);
    FitToRect(p);
    bounds = p;
    boundsDirty = false;
}

void CForm::PlaceCorners(const std::array<VECTOR2, 4>& corners)
{
    if (GetContourCount() != 1 || GetPointCount() != 4) {
        Contours().clear();
        CContour& contour = AddContour();
        contour.closed = true;
        for (const VECTOR2& corner : corners) {
            CPset point(false);
            point.position = corner;
            contour.points.push_back(point);
        }
    } else {
        for (int i = 0; i < 4; ++i)
            GetPoint(i)->position = corners[i];
    }
    UpdateContours();
}

void CForm::Offset(float dx, float dy)
{
    if (data.transformed) {
        data.pivot += VECTOR2{dx, dy};
    } else {
        for (CContour& contour : Contours())
            for (CPset& point : contour.points)
                point.position += VECTOR2{dx, dy};
        boundsDirty = true;
    }
    const float sx = owner ? owner->GetScaleX() : 1, sy = owner ? owner->GetScaleY() : 1;
    for (FRECT* r : {&data.viewBounds, &data.hitBounds}) {
        r->left += dx * sx;
        r->right += dx * sx;
        r->top += dy * sy;
        r->bottom += dy * sy;
    }
}

void CForm::Offset3D(const VECTOR3& delta)
{
    if (data.transformed) {
        data.pivot3d += delta;
        return;
    }
    for (CContour& contour : data.contours)
        for (CPset& point : contour.points)
            point.SetPosition3d(point.Position3d() + delta);
    boundsDirty = true;
}

void CForm::MovePivotOffset(float dx, float dy)
{
    if (!data.transformed) {
        Offset(dx, dy);
        return;
    }
    data.pivotOffset += VECTOR2{dx, dy};
    boundsDirty = true;
    data.hitBounds = kEmptyRect;
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i) {
        const VECTOR2 p = GetPointPosition(i);
        ExtendViewBounds(p.x, p.y);
    }
}

std::array<VECTOR2, 9> CForm::GetSnapPoints()
{
    const UnitView unit(owner, true);
    const FRECT b = GetBounds();
    const float cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    std::array<VECTOR2, 9> points{{{b.left, b.top},
                                   {b.right, b.top},
                                   {b.right, b.bottom},
                                   {b.left, b.bottom},
                                   {b.left, cy},
                                   {cx, b.top},
                                   {b.right, cy},
                                   {cx, b.bottom},
                                   {cx, cy}}};
    for (VECTOR2& p : points)
        p = ToView(p);
    return points;
}

}  // namespace Zuverida
