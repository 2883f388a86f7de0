#include "editor/sceneview/layer_forms.h"

#include "editor/document/document.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/track_form.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_composition.h"
#include "engine/graphics/materials/material_layer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

QColor ToColour(Gpu::Argb argb)
{
    return QColor::fromRgba(argb);
}

}  // namespace

LayerForms::LayerForms(CParticlesDoc& owner, CVectorEditor::Clock clock) : document(owner), editor(std::move(clock))
{
    replaced = QObject::connect(&document, &CParticlesDoc::ModelReplaced, [this] { Forget(); });
    // Each value that a layer's form writes back is an undo step of its own.
    editor.SetStepRecorder([this](const std::function<void()>& change) {
        document.BeginUndo();
        change();
        document.CommitUndo();
    });
}

LayerForms::~LayerForms()
{
    QObject::disconnect(replaced);
}

void LayerForms::Forget()
{
    editor.RemoveAllForms();
    shown.clear();
    forms.clear();
    shownComposition = nullptr;
    batch.Clear();
    dragging = false;
}

CTrack* LayerForms::GetLayer(int form) const
{
    return form >= 0 && form < static_cast<int>(forms.size()) ? forms[form].layer : nullptr;
}

void LayerForms::Sync(CMaterial* material, VECTOR2 at, float zoom, VECTOR2 particle)
{
    CTimelineMaterial* composition = material ? &material->composition : nullptr;
    std::vector<CTrack*> wanted;
    if (composition)
        for (CTrackMaterial* layer : composition->GetLayers())
            if (layer->enabled)
                wanted.push_back(layer);
    // Each layer's path through its position keys comes before all frames, so that its points take the press where
    // they lie inside a frame.
    std::vector<Entry> entries;
    for (CTrack* layer : wanted)
        if (layer->GetTransform().position.GetKeyCount() >= 1)
            entries.push_back({layer, true});
    for (CTrack* layer : wanted)
        entries.push_back({layer, false});
    if (entries != forms || composition != shownComposition) {
        editor.RemoveAllForms();
        dragging = false;
        shown = wanted;
        forms = entries;
        shownComposition = composition;
        for (const Entry& entry : forms)
            if (entry.path)
                editor.InsertForm(std::make_unique<CFormBezierKeyPosition>(entry.layer->GetTransform().position,
                                                                           entry.layer->GetKeySpace()));
            else
                editor.InsertForm(std::make_unique<CFormRectangleTrack>(*entry.layer));
    }
    centre = at;
    editor.SetScale(zoom);
    // The keys of the last mouse event: a drag that Ctrl or Shift snaps stays snapped when the preview is painted.
    editor.SetView(centre, centre, 0, 0, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    batch.Clear();
    // The band lies under the frames, as in the scene.
    batch.AddRubberBand(centre);
    // While layers are selected in the track list, only those are framed, as the preview then shows only their
    // pictures; a frame that is not shown takes no click.
    const bool listState = std::ranges::any_of(shown, &CTrack::selected);
    for (int i = 0; i < editor.GetFormCount(); ++i) {
        auto& layer = static_cast<CTrackMaterial&>(*forms[i].layer);
        // Positions are per cent of the picture, which covers the particle, or pixels of the picture.
        std::optional<VECTOR2> hundred;
        MATERIAL_FRAME record;
        layer.RefreshFrames();
        if (!material->uvInPercent && layer.GetFrameRecord(0, record))
            hundred = VECTOR2{std::abs(record.texel.x) * particle.x, std::abs(record.texel.y) * particle.y} * 100;
        CForm& form = editor.GetForm(i);
        form.SetLocked(layer.locked);
        if (forms[i].path) {
            // A layer's path shows while its frame is selected, as a track's does in the scene; a layer that follows
            // another has no frame of its own, and so no path.
            auto& path = static_cast<CFormBezierKeyPosition&>(form);
            path.SetMaterialSize(hundred.value_or(particle));
            path.SetPathColour(SceneForms::GetTrackColour(layer));
            const bool now = layer.selected == listState && layer.sceneSelected && !layer.locked &&
                             (layer.parentId == CTrack::kNoParent || layer.parentId == layer.id);
            if (now)
                path.SetSelectedFlag(true);
            path.SetVisible(now);
            path.Draw(0, 0);
            if (!now)
                path.SetVisible(false);
            continue;
        }
        auto& frame = static_cast<CFormRectangleTrack&>(form);
        frame.SetOutlineColour(SceneForms::GetTrackColour(layer));
        frame.SetMaterialSize(particle, hundred);
        frame.Draw(0, 0);
        if (layer.selected != listState)
            frame.SetVisible(false);
    }
    // From the last layer to the first: the first one's frame lies on top, as it is the one that a click takes. The
    // paths lie over the frames.
    // A locked layer's frame shows where it lies, in its colour, with nothing to take hold of.
    for (int i = editor.GetFormCount() - 1; i >= 0; --i)
        if (!forms[i].path && forms[i].layer->selected == listState) {
            auto& frame = static_cast<CFormRectangleTrack&>(editor.GetForm(i));
            if (!forms[i].layer->locked)
                batch.AddForm(centre, frame, frame.GetTrackOutlineColour());
            else if (frame.IsVisible())
                batch.AddPlainOutline(centre, frame, frame.GetTrackOutlineColour());
        }
    for (int i = editor.GetFormCount() - 1; i >= 0; --i)
        if (forms[i].path) {
            auto& path = static_cast<CFormBezierKeyPosition&>(editor.GetForm(i));
            batch.AddForm(centre, path, path.GetPathColor());
        }
}

void LayerForms::Paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<Gpu::Vertex>& vertices = batch.GetVertices();
    const auto point = [&](std::size_t i) { return QPointF(vertices[i].position.x, vertices[i].position.y); };
    for (const FormBatch::Command& command : batch.GetCommands()) {
        const std::size_t end = command.first + command.count;
        switch (command.primitive) {
        case Gpu::Primitive::Triangles:
            painter.setPen(Qt::NoPen);
            for (std::size_t i = command.first; i + 2 < end; i += 3) {
                painter.setBrush(ToColour(vertices[i].colour));
                painter.drawPolygon(QPolygonF({point(i), point(i + 1), point(i + 2)}));
            }
            break;
        case Gpu::Primitive::Lines:
            for (std::size_t i = command.first; i + 1 < end; i += 2) {
                painter.setPen(QPen(ToColour(vertices[i].colour), 0));
                painter.drawLine(point(i), point(i + 1));
            }
            break;
        case Gpu::Primitive::LineStrip:
            for (std::size_t i = command.first; i + 1 < end; ++i) {
                painter.setPen(QPen(ToColour(vertices[i].colour), 0));
                painter.drawLine(point(i), point(i + 1));
            }
            break;
        }
    }
    painter.restore();
}

VECTOR2 LayerForms::ToViewUnits(QPoint point) const
{
    return VECTOR2{static_cast<float>(point.x()), static_cast<float>(point.y())} - centre;
}

void LayerForms::LayersEdited()
{
    for (CTrack* layer : shown)
        if (auto* material = dynamic_cast<CTrackMaterial*>(layer))
            material->MarkStepsForRebuild();
}

bool LayerForms::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
{
    const VECTOR2 at = ToViewUnits(point);
    if (button == Qt::RightButton && dragging) {
        editor.OnRButtonDown(SceneForms::Flags(button, modifiers), at.x, at.y);
        return true;
    }
    if (button != Qt::LeftButton || (modifiers & Qt::AltModifier) || dragging)
        return false;
    keys = modifiers;
    // A press on nothing waits: its release deselects, a drag draws a rubber band. One with Ctrl on a path's segment
    // makes a point, and a key, at once: a step of its own.
    document.BeginUndo();
    editor.OnLButtonDown(SceneForms::Flags(button, modifiers), at.x, at.y);
    document.CommitUndo();
    if (editor.TakeEdited())
        LayersEdited();
    dragging = true;
    return true;
}

bool LayerForms::Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point)
{
    const VECTOR2 at = ToViewUnits(point);
    if (!dragging) {
        if (buttons != Qt::NoButton)
            return false;
        const FORM_HIT before = editor.GetHighlight();
        editor.OnMouseMove(0, at.x, at.y);
        const FORM_HIT& after = editor.GetHighlight();
        return before.kind != after.kind || before.form != after.form || before.corner != after.corner;
    }
    // The forms follow the pointer; what they stand for is written when the button is let go.
    keys = modifiers;
    editor.SetView(centre, centre, 0, 0, modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier);
    editor.OnMouseMove(SceneForms::Flags(buttons, modifiers), at.x, at.y);
    if (editor.TakeEdited())
        LayersEdited();
    return true;
}

bool LayerForms::Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (!dragging || button != Qt::LeftButton)
        return false;
    const VECTOR2 at = ToViewUnits(point);
    editor.OnLButtonUp(SceneForms::Flags(Qt::NoButton, modifiers), at.x, at.y);
    dragging = false;
    if (editor.TakeEdited())
        LayersEdited();
    return true;
}

}  // namespace Zuverida
