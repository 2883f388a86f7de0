#include "editor/shapes/forms/viewport_form.h"

#include "engine/tracks/timeline.h"

#include <cmath>

namespace Zuverida {

CFormInterest::CFormInterest(CTimeline& shown) : CForm(false), timeline(shown)
{
    data.curved = false;
    data.transformed = false;
    data.handlesOff = true;
    data.hasFrame = false;
    data.anchorShown = false;
    SetViewFlags(false, true, false, false);
    Rebuild();
}

void CFormInterest::Rebuild()
{
    const ViewportRect rect = timeline.GetViewportRect();
    const auto x0 = static_cast<float>(rect.left), y0 = static_cast<float>(rect.top);
    const auto x1 = static_cast<float>(rect.right - 1), y1 = static_cast<float>(rect.bottom - 1);
    PlaceCorners({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

void CFormInterest::Draw(int dx, int dy)
{
    // Its inside cannot be picked, so it stays selected for its corners to be.
    data.selected = true;
    if (!GetReferenceCopy())
        Rebuild();
    CForm::Draw(dx, dy);
}

void CFormInterest::MoveSelectedPoints(float dx, float dy, int dragged)
{
    if (dragged < 0 || dragged > 3 || GetPointCount() != 4)
        return;
    // The neighbour that shares the dragged corner's y, then the one that shares its x.
    constexpr int kSameY[] = {1, 0, 3, 2}, kSameX[] = {3, 2, 1, 0};
    CPset& corner = *GetPoint(dragged);
    corner.position += VECTOR2{dx, dy};
    GetPoint(kSameY[dragged])->position.y = corner.position.y;
    GetPoint(kSameX[dragged])->position.x = corner.position.x;
}

void CFormInterest::OnEdited(int)
{
    if (GetPointCount() != 4)
        return;
    const VECTOR2 first = GetPoint(0)->position, third = GetPoint(2)->position;
    RecordStep([&] {
        timeline.ownViewport = true;
        timeline.viewport = {static_cast<int>(std::trunc(first.x)), static_cast<int>(std::trunc(first.y)),
                             static_cast<int>(std::trunc(third.x + 1)), static_cast<int>(std::trunc(third.y + 1))};
    });
}

}  // namespace Zuverida
