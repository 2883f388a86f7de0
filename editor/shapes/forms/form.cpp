#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

void InsertIntoContour(CContour& contour, CPset point, int index, bool smooth, bool handlesOff, bool curved, bool is3d)
{
    const int count = static_cast<int>(contour.points.size());
    if (index < 0 || index > count)
        index = count;
    point.smooth = smooth;
    point.sharp = handlesOff;
    contour.points.insert(contour.points.begin() + index, std::move(point));
    const int size = count + 1;
    contour.UpdateSegment(index == 0 ? size - 1 : index - 1, curved, is3d);
    contour.UpdateSegment(index, curved, is3d);
}

}  // namespace

VECTOR3 FormOwner::ScreenDeltaTo3D(VECTOR2 pixels, const VECTOR3&) const
{
    return {pixels.x, pixels.y, 0};
}

bool Contains(const FRECT& r, float x, float y)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

bool Intersects(const FRECT& r, const FRECT& other)
{
    return !(other.left > r.right || other.right < r.left || other.top > r.bottom || other.bottom < r.top);
}

void Normalize(FRECT& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

FRECT Deflated(const FRECT& r, float dx, float dy)
{
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

void Extend(FRECT& r, float x, float y)
{
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x);
    r.bottom = std::max(r.bottom, y);
}

float Width(const FRECT& r)
{
    return std::abs(r.right - r.left);
}

float Height(const FRECT& r)
{
    return std::abs(r.bottom - r.top);
}

double LineDistance(VECTOR2 p, VECTOR2 a, VECTOR2 b)
{
    double dx = static_cast<double>(b.x) - a.x;
    double dy = static_cast<double>(b.y) - a.y;
    if (dx == 0)
        dx = 1e-16;
    if (dy == 0)
        dy = 1e-16;
    const double ca = 1 / dx, cb = -1 / dy, cc = a.y / dy - a.x / dx;
    return std::abs(ca * p.x + cb * p.y + cc) / std::sqrt(ca * ca + cb * cb);
}

CForm::CForm(bool is3d) : data(is3d), sourceSwitch(is3d) {}

void CForm::LoadRecord(const FormRecord& record)
{
    Clear();
    data = record;
    sourceSwitch = data.is3d;
    UpdateContours();
    if (data.is3d) {
        sourceSwitch = false;
        projected.clear();
    }
}

void CForm::StoreRecord(FormRecord& record) const
{
    record = data;
}

void CForm::SetViewFlags(bool pivotMovable, bool editable, bool resizable, bool rotatable)
{
    data.pivotMovable = pivotMovable;
    data.editable = editable;
    data.resizable = resizable;
    data.rotatable = rotatable;
}

void CForm::CopyFrom(const CForm& source)
{
    if (this == &source)
        return;
    owner = source.owner;
    data = source.data;
    previousSelected = source.previousSelected;
    sourceSwitch = source.sourceSwitch;
    projected = source.projected;
    bounds = source.bounds;
    boundsDirty = source.boundsDirty;
    reference.reset();
}

void CForm::Clear()
{
    data.contours.clear();
    projected.clear();
    reference.reset();
    boundsDirty = true;
}

void CForm::MakeReferenceCopy()
{
    if (!reference) {
        reference = std::make_unique<CForm>(false);
        reference->CopyFrom(*this);
    }
}

std::vector<CContour>& CForm::Contours()
{
    return data.is3d && !sourceSwitch ? projected : data.contours;
}

const std::vector<CContour>& CForm::Contours() const
{
    return data.is3d && !sourceSwitch ? projected : data.contours;
}

CContour& CForm::AddContour(int index)
{
    auto& list = Contours();
    if (index < 0 || index > std::ssize(list))
        index = static_cast<int>(list.size());
    return *list.insert(list.begin() + index, CContour{});
}

void CForm::RemoveContour(int index)
{
    auto& list = Contours();
    list.erase(list.begin() + index);
    boundsDirty = true;
}

int CForm::GetPointCount() const
{
    int count = 0;
    for (const CContour& contour : Contours())
        count += static_cast<int>(contour.points.size());
    return count;
}

CPset* CForm::GetPoint(int index)
{
    const int contour = FindContourOfPoint(index);
    return contour < 0 ? nullptr : &Contours()[contour].points[index];
}

const CPset* CForm::GetPoint(int index) const
{
    return const_cast<CForm*>(this)->GetPoint(index);
}

int CForm::FindContourOfPoint(int& index) const
{
    if (index < 0)
        return -1;
    const auto& list = Contours();
    for (int c = 0; c < std::ssize(list); ++c) {
        const int count = static_cast<int>(list[c].points.size());
        if (index < count)
            return c;
        index -= count;
    }
    return -1;
}

int CForm::GetNextPointIndex(int index) const
{
    int local = index;
    const int c = FindContourOfPoint(local);
    if (c < 0)
        return -1;
    const CContour& contour = Contours()[c];
    const int count = static_cast<int>(contour.points.size());
    if (count < 2)
        return -1;
    const int first = index - local;
    if (local + 1 < count)
        return index + 1;
    return contour.closed ? first : -1;
}

int CForm::GetPreviousPointIndex(int index) const
{
    int local = index;
    const int c = FindContourOfPoint(local);
    if (c < 0)
        return -1;
    const CContour& contour = Contours()[c];
    const int count = static_cast<int>(contour.points.size());
    if (count < 2)
        return -1;
    const int first = index - local;
    if (local > 0)
        return index - 1;
    return contour.closed ? first + count - 1 : -1;
}

bool CForm::HasNextPoint(int index) const
{
    return GetNextPointIndex(index) >= 0;
}

bool CForm::HasPreviousPoint(int index) const
{
    return GetPreviousPointIndex(index) >= 0;
}

void CForm::InsertPoint(CPset point, int index)
{
    auto& list = Contours();
    if (list.empty())
        list.emplace_back();
    int local = index;
    int c = index < 0 ? -1 : FindContourOfPoint(local);
    if (c < 0) {
        c = static_cast<int>(list.size()) - 1;
        local = -1;
    }
    point.is3d = data.is3d && sourceSwitch;
    InsertIntoContour(list[c], std::move(point), local, data.smooth, data.handlesOff, data.curved,
                      data.is3d && sourceSwitch);
    boundsDirty = true;
}

void CForm::InsertPointAfter(CPset point, int index)
{
    int local = index;
    const int c = FindContourOfPoint(local);
    if (c < 0) {
        InsertPoint(std::move(point), -1);
        return;
    }
    point.is3d = data.is3d && sourceSwitch;
    InsertIntoContour(Contours()[c], std::move(point), local + 1, data.smooth, data.handlesOff, data.curved,
                      data.is3d && sourceSwitch);
    boundsDirty = true;
}

void CForm::RemovePoint(int index)
{
    int local = index;
    const int c = FindContourOfPoint(local);
    if (c < 0)
        return;
    auto& list = Contours();
    CContour& contour = list[c];
    contour.points.erase(contour.points.begin() + local);
    if (contour.points.empty()) {
        list.erase(list.begin() + c);
    } else {
        const int count = static_cast<int>(contour.points.size());
        contour.UpdateSegment(local == 0 ? count - 1 : local - 1, data.curved, data.is3d && sourceSwitch);
    }
    boundsDirty = true;
}

void CForm::UpdatePoint(int index)
{
    int local = index;
    const int c = FindContourOfPoint(local);
    if (c < 0)
        return;
    Contours()[c].UpdateSegment(local, data.curved, data.is3d && sourceSwitch);
    boundsDirty = true;
}

void CForm::UpdateContours()
{
    for (CContour& contour : Contours())
        contour.UpdateAllSegments(data.curved, data.is3d && sourceSwitch);
    boundsDirty = true;
}

void SetContourClosed(CContour& contour, bool closed, int at)
{
    contour.closed = closed;
    const int count = static_cast<int>(contour.points.size());
    if (closed || count == 0)
        return;
    std::vector<CPset> turned;
    turned.reserve(count);
    for (int k = 0; k < count; ++k)
        turned.push_back(contour.points[((at + 1 + k) % count + count) % count]);
    contour.points = std::move(turned);
}

int ReverseContour(CContour& contour, int tracked)
{
    const int count = static_cast<int>(contour.points.size());
    std::ranges::reverse(contour.points);
    for (CPset& point : contour.points) {
        std::swap(point.inHandle, point.outHandle);
        std::swap(point.inHandleZ, point.outHandleZ);
    }
    return tracked < 0 ? -1 : count - 1 - tracked;
}

void CForm::SetClosed(bool closed, int at)
{
    if (!Contours().empty())
        SetContourClosed(Contours().front(), closed, at);
}

void CForm::SetRectangle(const FRECT& r)
{
    Clear();
    CContour& contour = AddContour();
    const float w = r.right - r.left, h = r.bottom - r.top;
    const struct {
        VECTOR2 position, in, out;
    } corners[] = {{{r.left, r.top}, {0, 0.3f * h}, {0.3f * w, 0}},
                   {{r.right, r.top}, {-0.3f * w, 0}, {0, 0.3f * h}},
                   {{r.right, r.bottom}, {0, -0.3f * h}, {-0.3f * w, 0}},
                   {{r.left, r.bottom}, {0.3f * w, 0}, {0, -0.3f * h}}};
    for (const auto& corner : corners) {
        CPset point(false);
        point.position = corner.position;
        point.inHandle = corner.in;
        point.outHandle = corner.out;
        InsertIntoContour(contour, point, -1, data.smooth, data.handlesOff, data.curved, false);
    }
    SetContourClosed(contour, true, 3);
    UpdateContours();
}

void CForm::SetEllipse(const FRECT& r)
{
    Clear();
    SetCurveFlag(true);
    SetSmoothFlag(true);
    CContour& contour = AddContour();
    for (const CBezierPoint& spot : GetEllipsePoints(r)) {
        CPset point(data.is3d && sourceSwitch);
        point.position = spot.position;
        point.inHandle = spot.inHandle;
        point.outHandle = spot.outHandle;
        InsertIntoContour(contour, point, -1, data.smooth, data.handlesOff, data.curved, data.is3d && sourceSwitch);
    }
    SetContourClosed(contour, true, 3);
    UpdateContours();
}

void CForm::SetCurveFlag(bool on)
{
    if (data.curved != on) {
        data.curved = on;
        UpdateContours();
    }
}

void CForm::SetSmoothFlag(bool on)
{
    data.smooth = on;
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            point.smooth = on;
    UpdateContours();
}

void CForm::SetCornerFlag(bool on)
{
    data.handlesOff = on;
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            point.sharp = on;
    UpdateContours();
}

void CForm::SetSelected(bool on)
{
    if (on == data.selected || data.locked)
        return;
    data.selected = on;
    SetEditMode(false);
    for (auto* list : {&data.contours, &projected})
        for (CContour& contour : *list)
            for (CPset& point : contour.points)
                point.selected = on;
}

void CForm::RememberSelection()
{
    previousSelected = data.selected;
    for (CContour& contour : Contours())
        for (CPset& point : contour.points)
            point.mark = point.selected;
}

void CForm::NotifySelectionChanges()
{
    int index = 0;
    for (CContour& contour : Contours())
        for (CPset& point : contour.points) {
            if (point.selected != point.mark) {
                if (point.selected)
                    OnPointSelected(index);
                else
                    OnPointDeselected(index);
            }
            ++index;
        }
    if (data.selected != previousSelected) {
        if (data.selected)
            OnSelected();
        else
            OnDeselected();
    }
}

bool CForm::IsFillable() const
{
    const auto& list = Contours();
    return !(list.size() == 1 && !list.front().closed);
}

}  // namespace Zuverida
