#pragma once

// The points that a beam type's particles run through: the offsets that its running beam was laid out with, without
// noise, from the last key of its path. The first point lies at that key, the others follow back to the path's start.
// The form is rebuilt whenever it is drawn; it is only shown, so it catches no pointer and writes nothing back.

#include "editor/shapes/forms/form.h"
#include "engine/runtime/state/beam_geometry.h"

#include <functional>

namespace Zuverida {

class CFormBeam : public CForm {
public:
    static constexpr std::uint32_t kColour = 0xFFFF0000;

    /// The beam as the running type holds it; null while it has none.
    using Source = std::function<const BEAM_GEOMETRY*()>;

    /// `keys` must outlive the form.
    CFormBeam(const CKeyArrayPosition& keys, Source source, bool is3d, const VECTOR3& origin = {});

    /// Where the path's zero lies in the scene.
    void SetOrigin(const VECTOR3& origin);

    bool IsSavedWithEditor() const override { return false; }
    bool HasEditablePoints() const override { return false; }
    void SetEditMode(bool) override {}
    void HitTest(float, float, FORM_HIT&) override {}
    bool IsInside(float, float) override { return false; }
    void Draw(int dx, int dy) override;
    std::uint32_t GetOutlineColor() const override { return kColour; }

    /// Builds the points from the beam now; drawing does it too.
    void Rebuild();

private:
    const CKeyArrayPosition& keys;
    Source source;
};

}  // namespace Zuverida
