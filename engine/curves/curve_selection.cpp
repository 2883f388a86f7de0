#include "engine/curves/curve.h"

namespace Zuverida {

void CParamLib::SelectAll()
{
    for (std::vector<CPset>& points : curves) {
        for (CPset& point : points)
            point.selected = true;
    }
}

void CParamLib::DeselectAll()
{
    for (std::vector<CPset>& points : curves) {
        for (CPset& point : points)
            point.selected = false;
    }
}

int CParamLib::GetSelectedCount() const
{
    int count = 0;
    for (const std::vector<CPset>& points : curves)
        count += static_cast<int>(std::ranges::count_if(points, &CPset::selected));
    return count;
}

bool CParamLib::HasSelectionAfterFirst() const
{
    return std::ranges::any_of(curves, [](const std::vector<CPset>& points) {
        return !points.empty() && std::ranges::any_of(points.begin() + 1, points.end(), &CPset::selected);
    });
}

void CParamLib::DeleteSelected()
{
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        for (int index = GetPointCount(curve) - 1; index > 0; --index) {
            if (curves[curve][index].selected)
                DeletePointOf(curve, index);
        }
    }
}

CPset* CParamLib::GetFirstSelected()
{
    for (std::vector<CPset>& points : curves) {
        if (const auto point = std::ranges::find_if(points, &CPset::selected); point != points.end())
            return &*point;
    }
    return nullptr;
}

int CParamLib::FindSelected() const
{
    int number = 0;
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        for (const CPset& point : curves[curve]) {
            if (point.selected && IsEditable(curve))
                return number;
            ++number;
        }
    }
    return -1;
}

CPset* CParamLib::StepSelection(int step)
{
    std::vector<CPset*> ring;
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        if (!IsEditable(curve))
            continue;
        for (CPset& point : curves[curve])
            ring.push_back(&point);
    }
    if (ring.empty())
        return nullptr;

    const auto current = std::ranges::find_if(ring, &CPset::selected);
    const auto size = std::ssize(ring);
    CPset* chosen = current == ring.end() ? ring.front() : ring[(current - ring.begin() + step + size) % size];
    DeselectAll();
    chosen->selected = true;
    return chosen;
}

}  // namespace Zuverida
