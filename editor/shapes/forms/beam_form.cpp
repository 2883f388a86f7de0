#include "editor/shapes/forms/beam_form.h"

#include "engine/curves/keys/key_array_kinds.h"

namespace Zuverida {

CFormBeam::CFormBeam(const CKeyArrayPosition& keyArray, Source beam, bool is3d, const VECTOR3& at)
    : CForm(is3d), keys(keyArray), source(std::move(beam))
{
    data.curved = false;
    data.hasFrame = false;
    data.anchorShown = false;
    data.transformed = !data.is3d;
    data.selected = true;
    SetViewFlags(false, false, false, false);
    SetOrigin(at);
    Rebuild();
}

void CFormBeam::SetOrigin(const VECTOR3& at)
{
    sourceOrigin = at;
    if (!data.is3d)
        data.pivot = {at.x, at.y};
}

void CFormBeam::Rebuild()
{
    // Nothing selects it or its points: they are always shown as they are.
    data.selected = true;
    const BEAM_GEOMETRY* beam = source ? source() : nullptr;
    const std::span<const VECTOR3> offsets = beam ? beam->GetPoints() : std::span<const VECTOR3>{};
    const bool saved = IsSourceSwitch();
    SetSourceSwitch(data.is3d);
    if (keys.GetKeyCount() < 2 || offsets.empty()) {
        Contours().clear();
        UpdateContours();
        SetSourceSwitch(saved);
        return;
    }
    const int count = static_cast<int>(offsets.size()) + 1;
    const bool fresh = GetPointCount() != count;
    if (fresh) {
        Contours().clear();
        CContour& contour = AddContour();
        contour.closed = false;
        contour.points.assign(count, CPset(data.is3d));
    }
    const VECTOR3 end = keys.GetKey(keys.GetKeyCount() - 1).value.ToVector3();
    CContour& contour = Contours().front();
    for (int k = 0; k < count; ++k) {
        VECTOR3 place = k == 0 ? end : end + offsets[k - 1];
        if (!data.is3d)
            place.z = 0;
        // A point that did not move keeps its segments.
        CPset& point = contour.points[k];
        if (!fresh && point.Position3d() == place)
            continue;
        point.SetPosition3d(place);
        point.SetInHandle3d({});
        point.SetOutHandle3d({});
        point.selected = false;
        if (!fresh) {
            UpdatePoint(k);
            UpdatePoint(k == 0 ? count - 1 : k - 1);
        }
    }
    if (fresh)
        UpdateContours();
    SetSourceSwitch(saved);
}

void CFormBeam::Draw(int dx, int dy)
{
    Rebuild();
    CForm::Draw(dx, dy);
}

}  // namespace Zuverida
