#include "editor/shapes/forms/mask_form.h"

#include "editor/shapes/forms/mask_outlines.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

namespace Zuverida {

CFormMask::CFormMask(CTrack& owner, CPropertyMask& shown) : CForm(false), track(owner), mask(shown)
{
    Rebuild();
}

int CFormMask::GetFrame() const
{
    return track.GetTimeline().GetFrame(&mask.shape);
}

void CFormMask::Rebuild()
{
    // The points' selection stays with the form while the outline follows the keys.
    std::vector<bool> selection;
    for (int i = 0; i < GetPointCount(); ++i)
        selection.push_back(GetPoint(i)->selected);
    // A mask chosen elsewhere, in the track window or by New Mask, shows its points when it is chosen; letting the
    // form go in the scene keeps the row chosen, which does not take the form again.
    const bool chosen = mask.selected && !rowWasSelected;
    rowWasSelected = mask.selected;
    const bool selected = IsSelected() || chosen;
    FormRecord outline = GetMaskOutlineAt(mask.shape, GetFrame());
    outline.selected = selected;
    LoadRecord(outline);
    if (std::ssize(selection) == GetPointCount())
        for (int i = 0; i < GetPointCount(); ++i)
            GetPoint(i)->selected = selection[i];

    // The outline lies in the layer's own units, placed as the layer is.
    const TRACK_STATE& state = track.Evaluate(GetFrame());
    data.transformed = true;
    data.pivot = {static_cast<float>(state.position.x), static_cast<float>(state.position.y)};
    data.pivotOffset = {-static_cast<float>(state.anchor.x), -static_cast<float>(state.anchor.y)};
    data.angle = state.angle;
    // Each axis as the layer's own: a layer twice as wide as it is tall has its masks so too.
    data.scale = static_cast<float>(state.scale.x / 100);
    scaleY = static_cast<float>(state.scale.y / 100);
    data.kind = kMaskKind;
    data.hasFrame = false;
    data.anchorShown = false;
}

void CFormMask::Draw(int dx, int dy)
{
    if (!GetReferenceCopy())
        Rebuild();
    CForm::Draw(dx, dy);
}

void CFormMask::OnSelected()
{
    CKeyArrayMaskShape& keys = mask.shape;
    mask.selected = true;
    const int frame = GetFrame();
    for (int i = 0; i < keys.GetKeyCount(); ++i)
        if (keys.GetKey(i).frame == frame) {
            keys.GetKey(i).selected = true;
            return;
        }
    keys.selected = true;
}

void CFormMask::OnDeselected()
{
    // The mask's row keeps its own selection; only its keys are let go, and only when it has any selection at all.
    CKeyArrayMaskShape& keys = mask.shape;
    bool any = mask.selected || keys.selected;
    for (int i = 0; i < keys.GetKeyCount() && !any; ++i)
        any = keys.GetKey(i).selected;
    if (!any)
        return;
    // The array's own flag stands for its keys while none lies at the frame.
    keys.selected = false;
    for (int i = 0; i < keys.GetKeyCount(); ++i)
        keys.GetKey(i).selected = false;
}

void CFormMask::OnEdited(int)
{
    FormRecord edited;
    StoreRecord(edited);
    CKeyArrayMaskShape& keys = mask.shape;
    const int frame = GetFrame();
    bool between = keys.HasKeys();
    for (int i = 0; i < keys.GetKeyCount() && between; ++i)
        between = keys.GetKey(i).frame != frame;
    RecordStep([&] {
        if (!between) {
            // The key at the frame holds this outline, or the mask's own outline does while it has no keys.
            SetMaskOutlineAt(keys, frame, track.GetKeySpace(), edited);
            return;
        }
        // Between two keys the edit makes a key of its own, which holds this form as it stands, its mode with it.
        static_cast<CKeyMaskShape&>(keys.AddKeyAt(frame, track.GetKeySpace())).form = edited;
    });
}

}  // namespace Zuverida
