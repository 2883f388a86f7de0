#pragma once

// The path through a key array of positions, as a form: one point per key, in key order, with the keys' handles.
// It is rebuilt from the keys whenever it is drawn, and every edit writes all the keys back, so the keys stay the
// only state that undo, saving and playback see.

#include "editor/shapes/forms/form.h"
#include "editor/shapes/forms/liner.h"
#include "engine/curves/keys/key_array_kinds.h"

#include <optional>

namespace Zuverida {

class CFormBezierKeyPosition : public CForm {
public:
    /// `keys` must outlive the form. `origin` is where the path's zero lies in the scene.
    CFormBezierKeyPosition(CKeyArrayPosition& keys, const KeySpace& space, const VECTOR3& origin = {});

    CKeyArrayPosition& GetKeys() const { return keys; }
    void SetOrigin(const VECTOR3& origin);

    bool IsSavedWithEditor() const override { return false; }
    void Draw(int dx, int dy) override;
    /// A path is edited by its points and never enters edit mode.
    void SetEditMode(bool) override {}
    void HitTest(float x, float y, FORM_HIT& hit) override;
    void HitTestUnselected(float x, float y, FORM_HIT& hit) override;
    void OnPointSelected(int index) override;
    void OnPointDeselected(int index) override;
    /// Whatever the gesture, every key takes its point's place and handles.
    void OnEdited(int code) override;
    void OnPointInserted(int index, double t) override;
    void BeginManipulatorDrag(int id) override;
    std::optional<int> DragManipulator(int id, VECTOR2 pixels) override;
    void EndManipulatorDrag() override { activeItem = 0; }

    /// The colour in which the path is drawn: that of the track whose position keys it runs through.
    virtual std::uint32_t GetPathColor() const { return pathColour; }
    /// The track's colour, as its owner gives it (0xAARRGGBB; the alpha is made opaque).
    void SetPathColour(std::uint32_t argb) { pathColour = argb | 0xFF000000; }

    /// While a material's layers are edited, positions and handles are kept in per cent of `hundred`, what a value of
    /// 100 spans; nothing outside a material.
    void SetMaterialSize(std::optional<VECTOR2> hundred) { materialSize = hundred; }

    /// The axes of the selected points of a 3D path, and of the one point under the pointer outside the selection, in
    /// view units, as last drawn.
    const CLiner& GetManipulator() const { return liner; }
    /// Builds the form from the keys now; drawing does it too.
    void Rebuild();

    /// The length of the axes of a selected point, and of the one point under the pointer outside the selection.
    static constexpr float kAxisLength = 40, kHoverAxisLength = 30;

private:
    VECTOR2 Project(const VECTOR3& point) const;
    /// Every key from the point of its index: selection, position and handles.
    void WriteKeys();
    /// The point under the pointer as the owning editor last found it, by itself or by one of its axes; -1 for none.
    int GetHoveredPoint() const;
    /// Between key values and the form's units: per cent of the material's size while one is edited.
    KeyVector ToForm(const KeyVector& value) const;
    KeyVector FromForm(const KeyVector& value) const;

    CKeyArrayPosition& keys;
    KeySpace space;
    VECTOR3 origin;
    CLiner liner;
    int activeItem = 0;
    VECTOR3 dragStart;
    std::uint32_t pathColour = 0xFFFFFFFF;
    std::optional<VECTOR2> materialSize;
};

/// The path of a track's or a particle type's motion path keys, which is drawn in a colour of its own.
class CFormBezierKeyPath : public CFormBezierKeyPosition {
public:
    static constexpr std::uint32_t kPathColour = 0xFFA78052;

    using CFormBezierKeyPosition::CFormBezierKeyPosition;

    std::uint32_t GetPathColor() const override { return kPathColour; }
};

}  // namespace Zuverida
