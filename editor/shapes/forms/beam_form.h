#pragma once

// The points that a beam type's particles run through: its path laid out in as many equal pieces as the type's
// segment count, without noise. The first point lies at the path's last key, the others follow back to its start.
// The form is rebuilt from the path whenever it is drawn; it is only shown, so it catches no pointer and writes
// nothing back.

#include "editor/shapes/forms/form.h"
#include "engine/runtime/strips/beam_geometry.h"

namespace Zuverida {

class CFormBeam : public CForm {
public:
    static constexpr std::uint32_t kColour = 0xFFFF0000;

    /// `keys` must outlive the form; `setup` says how the beam is laid out along them.
    CFormBeam(const CKeyArrayPosition& keys, const BeamSetup& setup, const VECTOR3& origin = {});

    void SetSetup(const BeamSetup& setup) { wanted = setup; }
    /// Where the path's zero lies in the scene.
    void SetOrigin(const VECTOR3& origin);

    bool IsSavedWithEditor() const override { return false; }
    bool HasEditablePoints() const override { return false; }
    void SetEditMode(bool) override {}
    void HitTest(float, float, FORM_HIT&) override {}
    bool IsInside(float, float) override { return false; }
    void Draw(int dx, int dy) override;
    std::uint32_t GetOutlineColor() const override { return kColour; }

    /// Builds the points from the path now; drawing does it too.
    void Rebuild();

private:
    const CKeyArrayPosition& keys;
    BeamSetup wanted;
    BEAM_GEOMETRY geometry;
};

}  // namespace Zuverida
