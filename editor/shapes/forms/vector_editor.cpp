#include "editor/shapes/forms/vector_editor.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

std::int64_t CVectorEditor::SteadyClock()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CVectorEditor::CVectorEditor(Clock newClock) : clock(std::move(newClock)) {}

CVectorEditor::~CVectorEditor() = default;

CForm& CVectorEditor::InsertForm(std::unique_ptr<CForm> form, int index)
{
    if (index < 0 || index > GetFormCount())
        index = GetFormCount();
    form->SetOwner(this);
    form->NormalizeBounds();
    return **forms.insert(forms.begin() + index, std::move(form));
}

std::unique_ptr<CForm> CVectorEditor::RemoveForm(int index, bool destroy)
{
    if (index < 0 || index >= GetFormCount())
        return nullptr;
    std::unique_ptr<CForm> form = std::move(forms[static_cast<std::size_t>(index)]);
    forms.erase(forms.begin() + index);
    std::erase_if(dragged, [&form](const auto& entry) { return entry.first == form.get(); });
    // The hit records hold indices into the list, which no longer mean what they did.
    highlight = pressed = hover = {};
    if (destroy)
        return nullptr;
    form->SetOwner(nullptr);
    return form;
}

std::unique_ptr<CForm> CVectorEditor::RemoveFormByPointer(const CForm* form, bool destroy)
{
    return RemoveForm(FindForm(form), destroy);
}

void CVectorEditor::RemoveAllForms()
{
    forms.clear();
    dragged.clear();
    highlight = pressed = hover = {};
}

void CVectorEditor::RecordStep(const std::function<void()>& change)
{
    if (stepRecorder)
        stepRecorder(change);
    else
        change();
}

int CVectorEditor::FindForm(const CForm* form) const
{
    for (int i = 0; i < GetFormCount(); ++i)
        if (forms[i].get() == form)
            return i;
    return -1;
}

void CVectorEditor::DeselectAll()
{
    BeginSelectionChange();
    SetAllSelected(false);
    EndSelectionChange();
}

void CVectorEditor::SetAllSelected(bool on)
{
    for (auto& form : forms)
        form->SetSelected(on);
}

void CVectorEditor::SetScale(float newZoom)
{
    if (newZoom == zoom || !(newZoom > 0))
        return;
    if (IsPressed()) {
        // The squares of points, handles and the pivot keep their size on the screen: only the grip within the
        // element scales.
        const float half = pressed.kind == FormHitKind::Point    ? 4
                           : pressed.kind == FormHitKind::Handle ? 3
                           : pressed.kind == FormHitKind::Anchor ? 8
                                                                 : 0;
        pressed.grabX = (pressed.grabX - half) * newZoom / zoom + half;
        pressed.grabY = (pressed.grabY - half) * newZoom / zoom + half;
    }
    zoom = newZoom;
}

VECTOR2 CVectorEditor::ProjectPoint(const VECTOR3& point) const
{
    return projector ? projector(point) : VECTOR2{point.x * GetScaleX(), point.y * GetScaleY()};
}

VECTOR3 CVectorEditor::ScreenDeltaTo3D(VECTOR2 pixels, const VECTOR3& start) const
{
    return unprojector ? unprojector(pixels, start) : VECTOR3{pixels.x / GetScaleX(), pixels.y / GetScaleY(), 0};
}

void CVectorEditor::SetProjection(Projector newProjector, Unprojector newUnprojector)
{
    projector = std::move(newProjector);
    unprojector = std::move(newUnprojector);
}

void CVectorEditor::SetView(VECTOR2 origin, VECTOR2 centre, int width, int height, bool ctrl, bool shift)
{
    frameOrigin = origin;
    viewCentre = centre;
    frameWidth = width;
    frameHeight = height;
    const bool changed = ctrl != ctrlDown || shift != shiftDown;
    ctrlDown = ctrl;
    shiftDown = shift;
    if (changed && IsPressed())
        OnMouseMove(kLeftButton | (ctrl ? kCtrlKey : 0) | (shift ? kShiftKey : 0), mousePoint.x, mousePoint.y);
}

FRECT CVectorEditor::GetRubberBandRect() const
{
    return {static_cast<float>(std::min(band[0], band[2])), static_cast<float>(std::min(band[1], band[3])),
            static_cast<float>(std::max(band[0], band[2])), static_cast<float>(std::max(band[1], band[3]))};
}

void CVectorEditor::Serialize(Archive& archive)
{
    // A form's record takes more than its flags' few bytes; the count is checked against what follows.
    constexpr std::size_t kLeastFormBytes = 16;
    if (archive.IsStoring()) {
        std::vector<const CForm*> saved;
        for (const auto& form : forms)
            if (form->IsSavedWithEditor())
                saved.push_back(form.get());
        archive.TransferCount(saved.size(), kLeastFormBytes);
        FormRecord record;
        for (const CForm* form : saved) {
            form->StoreRecord(record);
            record.Serialize(archive);
        }
        return;
    }
    const std::size_t count = archive.TransferCount(0, kLeastFormBytes);
    std::vector<std::unique_ptr<CForm>> loaded;
    loaded.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        FormRecord record;
        record.Serialize(archive);
        auto form = std::make_unique<CForm>(false);
        form->LoadRecord(record);
        loaded.push_back(std::move(form));
    }
    RemoveAllForms();
    for (auto& form : loaded)
        InsertForm(std::move(form));
}

}  // namespace Zuverida
