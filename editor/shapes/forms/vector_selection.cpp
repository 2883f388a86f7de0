// What lies under the pointer in a vector editor, and how clicks and the rubber band select.

#include "editor/shapes/forms/vector_editor.h"

#include <algorithm>

namespace Zuverida {
namespace {

FRECT RectAround(VECTOR2 p, float half)
{
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

}  // namespace

FORM_HIT CVectorEditor::HitAt(float x, float y)
{
    FORM_HIT hit;
    for (int i = 0; i < GetFormCount() && hit.kind == FormHitKind::None; ++i) {
        CForm& form = *forms[i];
        if (!form.IsVisible() || form.IsLocked())
            continue;
        form.HitTest(x, y, hit);
        if (hit.kind != FormHitKind::None)
            hit.form = i;
    }
    // What nothing else lies over: the forms that stay within reach while they are not selected.
    for (int i = 0; i < GetFormCount() && hit.kind == FormHitKind::None; ++i) {
        CForm& form = *forms[i];
        if (!form.IsVisible() || form.IsLocked() || form.IsSelected())
            continue;
        form.HitTestUnselected(x, y, hit);
        if (hit.kind != FormHitKind::None)
            hit.form = i;
    }
    return hit;
}

void CVectorEditor::HitTest(float x, float y)
{
    hover = {};
    if (!IsPressed()) {
        hover = HitAt(x, y);
        return;
    }
    // While something is held, only the grip is measured: the pointer against the held element's rectangle.
    CForm& form = *forms[pressed.form];
    // The rectangles are those on the screen, also of a 3D form whose last test left it on its own points.
    const bool sourceSwitch = form.IsSourceSwitch();
    form.SetSourceSwitch(false);
    FRECT rect{};
    switch (pressed.kind) {
    case FormHitKind::Inside:
        rect = form.GetViewRect();
        break;
    case FormHitKind::Point:
        rect = form.GetPointRect(pressed.point);
        break;
    case FormHitKind::Handle:
        rect = form.GetHandleRect(pressed.handleSide == 1, pressed.point);
        break;
    case FormHitKind::Anchor:
        rect = form.GetAnchorRect();
        break;
    case FormHitKind::Corner:
        rect = form.GetCornerMarkerRect(pressed.corner);
        break;
    case FormHitKind::Side:
        rect = form.GetSideMarkerRect(pressed.side);
        break;
    default:
        break;
    }
    form.SetSourceSwitch(sourceSwitch);
    hover = pressed;
    hover.grabX = x - rect.left;
    hover.grabY = y - rect.top;
}

void CVectorEditor::BeginSelectionChange()
{
    for (auto& form : forms)
        form->RememberSelection();
}

void CVectorEditor::EndSelectionChange()
{
    for (auto& form : forms)
        form->NotifySelectionChanges();
}

void CVectorEditor::ApplyClickSelection(bool release, bool ctrl, bool shift)
{
    BeginSelectionChange();
    const auto selectedRange = [&] {
        int first = -1, last = -1;
        for (int i = 0; i < GetFormCount(); ++i)
            if (forms[i]->IsSelected()) {
                first = first < 0 ? i : first;
                last = i;
            }
        return std::pair{first, last};
    };
    switch (pressed.kind) {
    case FormHitKind::None:
        if (release && !ctrl && !shift)
            SetAllSelected(false);
        break;
    case FormHitKind::Inside:
    case FormHitKind::Segment: {
        CForm& form = *forms[pressed.form];
        if (shift) {
            const auto [first, last] = selectedRange();
            if (first >= 0)
                for (int i = std::min(pressed.form, first); i <= std::max(pressed.form, last); ++i)
                    forms[i]->SetSelected(true);
        } else if (ctrl) {
            form.SetSelected(!form.IsSelected());
        } else if (!form.IsSelected()) {
            SetAllSelected(false);
            form.SetSelected(true);
            form.SetEditMode(false);
        } else if (release) {
            const bool mode = !form.IsEditMode();
            for (auto& other : forms)
                if (other->IsSelected() && other->GetTag() == form.GetTag())
                    other->SetEditMode(mode && other->Rotatable());
        }
        break;
    }
    case FormHitKind::Point: {
        CForm& form = *forms[pressed.form];
        CPset* point = form.GetPoint(pressed.point);
        if (!point)
            break;
        if (shift) {
            int first = -1, last = -1;
            for (int i = 0; i < form.GetPointCount(); ++i)
                if (form.GetPoint(i)->selected) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            if (first >= 0)
                for (int i = std::min(pressed.point, first); i <= std::max(pressed.point, last); ++i)
                    form.GetPoint(i)->selected = true;
        } else if (ctrl) {
            point->selected = !point->selected;
        } else if (!point->selected) {
            SetAllSelected(false);
            form.SetSelectedFlag(true);
            point->selected = true;
        }
        break;
    }
    default:
        break;
    }
    EndSelectionChange();
}

void CVectorEditor::SelectInRect(const FRECT& rect, bool ctrl, bool shift)
{
    BeginSelectionChange();
    std::vector<bool> marked(forms.size(), false);
    for (int f = 0; f < GetFormCount(); ++f) {
        CForm& form = *forms[f];
        if (!form.IsVisible() || form.IsLocked() || !form.IsSelected())
            continue;
        const bool saved = form.IsSourceSwitch();
        form.SetSourceSwitch(false);
        int first = -1, last = -1;
        for (int i = 0; i < form.GetPointCount(); ++i) {
            CPset& point = *form.GetPoint(i);
            const FRECT box = RectAround(form.GetPointPosition(i), 4);
            const bool inside =
                box.left >= rect.left && box.right <= rect.right && box.top >= rect.top && box.bottom <= rect.bottom;
            if (inside) {
                point.selected = !(ctrl && point.selected);
                marked[f] = true;
            } else if (!shift) {
                point.selected = false;
            }
            if (point.selected) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        if (shift && first >= 0)
            for (int i = first; i <= last; ++i)
                form.GetPoint(i)->selected = true;
        form.SetSourceSwitch(saved);
    }
    for (int f = 0; f < GetFormCount(); ++f) {
        CForm& form = *forms[f];
        if (!ctrl && !shift && !marked[f])
            form.SetSelected(false);
        if (marked[f]) {
            form.SetSelectedFlag(true);
        } else if (form.IsVisible() && !form.IsLocked()) {
            // A form that draws nothing has no outline to lie inside the band.
            const FRECT view = form.GetViewRect();
            if (view.left <= view.right && view.left >= rect.left && view.right <= rect.right && view.top >= rect.top &&
                view.bottom <= rect.bottom)
                form.SetSelected(ctrl ? !form.IsSelected() : true);
        }
    }
    if (shift)
        SelectFormsBetweenSelected();
    EndSelectionChange();
}

void CVectorEditor::SelectFormsBetweenSelected()
{
    int first = -1, last = -1;
    for (int f = 0; f < GetFormCount(); ++f)
        if (forms[f]->IsSelected()) {
            first = first < 0 ? f : first;
            last = f;
        }
    // A form that cannot be picked is not taken by a band either.
    for (int f = std::max(first, 0); f < last; ++f)
        if (!forms[f]->IsSelected() && forms[f]->IsVisible() && !forms[f]->IsLocked())
            forms[f]->SetSelected(true);
}

}  // namespace Zuverida
