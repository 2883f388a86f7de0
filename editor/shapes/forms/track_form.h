#pragma once

// The rectangle of a picture, video, text or emitter track at the timeline's current frame. It is rebuilt from the
// track's keys whenever it is drawn, unless a drag holds it; moving, scaling or turning it writes the position, scale
// or rotation back into the key at the current frame (made when the keys have none there), or into the array's own
// value when it has no keys. Moving its pivot also writes the anchor. The layers of a material keep their position
// and anchor in per cent of the material's size.

#include "editor/shapes/forms/form.h"
#include "engine/curves/keys/key_value.h"

#include <array>
#include <functional>

namespace Zuverida {

class CKeyArray;
class CTrack;
struct TRACK_STATE;

class CFormRectangleTrack : public CForm {
public:
    /// The track must outlive the form.
    explicit CFormRectangleTrack(CTrack& track, bool is3d = false);

    CTrack& GetTrack() const { return track; }

    bool IsSavedWithEditor() const override { return false; }
    bool HasEditablePoints() const override { return false; }
    bool ResizesAboutPivot() const override { return true; }
    void Draw(int dx, int dy) override;
    void OnEdited(int code) override;
    /// The track becomes selected in the scene; its key arrays and their keys are let go.
    void OnSelected() override;
    /// The track stays selected in the scene while a point of one of its other forms or one of its key arrays is;
    /// otherwise it is let go, with its properties and all their keys.
    void OnDeselected() override;
    /// Called after the form's selection changed what the track window shows; nothing by default.
    void SetTrackWindowUpdate(std::function<void()> update) { updateTrackWindow = std::move(update); }
    /// What the outline and the marks are drawn in, the track's colour, which its owner gives (0xAARRGGBB). A form
    /// that cannot be edited keeps the base's grey of its own.
    std::uint32_t GetTrackOutlineColour() const { return outlineColour; }
    void SetOutlineColour(std::uint32_t argb) { outlineColour = argb; }

    /// Builds the form from the track now; drawing does it too.
    virtual void Rebuild();
    /// What the track's picture is drawn in at the current frame (0xAARRGGBB): its opacity as the alpha, its tint as
    /// the colour.
    std::uint32_t GetPictureColour() const;
    /// The size of the shown rectangle, in scene units.
    VECTOR2 GetSize() const;
    /// What the layers of a material are measured in, the size that a layer's picture covers at a scale of 100: by
    /// default the composition's size.
    /// `hundred` is what a position or an anchor of 100 spans, by default that size.
    void SetMaterialSize(VECTOR2 size, std::optional<VECTOR2> hundred = std::nullopt)
    {
        materialSize = size;
        positionHundred = hundred;
    }
    /// A layer of a material whose parent is another layer of it is neither drawn nor hit.
    bool IsHiddenByParent() const;

protected:
    /// Evaluates the track at the timeline's current frame.
    const TRACK_STATE& Evaluate() const;
    /// While the track is a layer of a material, its position and anchor are per cent of the material's size.
    std::optional<VECTOR2> GetMaterialSize() const;
    /// What a position or an anchor of 100 spans in a material; nothing outside one.
    std::optional<VECTOR2> GetPositionHundred() const;
    /// How much the anchor's distance from the picture's centre grows with the scale.
    VECTOR2 AnchorScale() const;
    /// That of the track, or of the material for one of its layers.
    VECTOR2 GetBaseSize() const;
    VECTOR2 ToUnits(const KeyVector& value) const;
    VECTOR2 FromUnits(VECTOR2 units) const;
    /// Writes the components of `wanted` that are marked changed into the value that `keys` have at the current
    /// frame, which is `value` now, each as an undo step of its own.
    void WriteComponents(CKeyArray& keys, KeyVector value, const KeyVector& wanted, std::array<bool, 3> changed) const;

private:
    CTrack& track;
    std::optional<VECTOR2> materialSize;
    std::optional<VECTOR2> positionHundred;
    std::uint32_t outlineColour = 0xFFE0E0E0;
    std::function<void()> updateTrackWindow;
};

/// Whether a key array's value is that of its keys; one that runs at a rate, or holds still, is held by something
/// else, and a form does not offer to drag it.
bool FollowsOwnKeys(const CKeyArray& keys);

/// Sets the value that a key array has at the track's current frame: in the key there, in a new key when there is
/// none, or in the array's own value when it has no keys.
void SetValueAtCurrentFrame(CTrack& track, CKeyArray& keys, const KeyVector& value);

}  // namespace Zuverida
