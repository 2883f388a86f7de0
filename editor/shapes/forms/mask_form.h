#pragma once

// The outline of one mask of a track, at the timeline's current frame: a key's own, or the blend of the keys around
// the frame. It lies where the track's layer lies. Editing it writes the key at the current frame, which is made when
// the frame lies between keys; a mask without keys has its outline changed instead.

#include "editor/shapes/forms/form.h"

namespace Zuverida {

class CPropertyMask;
class CTrack;

class CFormMask : public CForm {
public:
    static constexpr int kMaskKind = 3;

    /// Both must outlive the form.
    CFormMask(CTrack& track, CPropertyMask& mask);

    CTrack& GetTrack() const { return track; }
    bool IsSavedWithEditor() const override { return false; }
    bool IsMaskForm() const override { return true; }
    bool IsEditMode() const override { return false; }
    void Draw(int dx, int dy) override;
    void OnEdited(int code) override;
    /// The track window follows: the mask's key at the current frame becomes selected, or its whole row.
    void OnSelected() override;
    void OnDeselected() override;
    std::uint32_t GetOutlineColor() const override { return 0xFFFF0000; }

    /// Builds the form from the keys now; drawing does it too, unless a drag holds it.
    void Rebuild();

private:
    int GetFrame() const;

    CTrack& track;
    CPropertyMask& mask;
    /// The mask's row was selected when the form was last built.
    bool rowWasSelected = false;
};

}  // namespace Zuverida
