#pragma once

// The frames of a material's layers, laid over the material editor's preview: each layer's picture as its keys
// place it on the particle, which the mouse moves, scales and turns. Positions and anchors are written in per cent
// of the particle's size, which a layer's picture covers at a scale of 100. A drag is one undo step of the document.

#include "editor/shapes/forms/form_batch.h"
#include "editor/shapes/forms/vector_editor.h"

#include <QMetaObject>
#include <QPoint>

#include <functional>
#include <vector>

class QPainter;

namespace Zuverida {

class CMaterial;
class CParticlesDoc;
class CTimelineMaterial;
class CTrack;

class LayerForms {
public:
    /// That of a layer outside every atlas group; a layer in a group has its group's label colour.
    static constexpr std::uint32_t kFrameColour = 0xFFFFFFFF;

    explicit LayerForms(CParticlesDoc& document, CVectorEditor::Clock clock = CVectorEditor::SteadyClock);
    ~LayerForms();
    LayerForms(const LayerForms&) = delete;
    LayerForms& operator=(const LayerForms&) = delete;

    /// Brings the forms in line with the layers of `material` (none without one) and lays them out: its particle, of
    /// `particle` pixels at a zoom of 1, lies at `centre`, in window pixels.
    void Sync(CMaterial* material, VECTOR2 centre, float zoom, VECTOR2 particle);
    /// What the last `Sync` laid out.
    void Paint(QPainter& painter) const;
    /// For when the objects are replaced: the forms refer to layers.
    void Forget();

    /// Whether the editor took the press: a left press without Alt, on a frame or on nothing, where it may begin a
    /// rubber band.
    bool Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    /// Whether the picture looks different now.
    bool Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point);
    /// Whether the editor had the press.
    bool Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    bool IsDragging() const { return dragging; }

    CVectorEditor& GetEditor() { return editor; }
    const FormBatch& GetBatch() const { return batch; }
    /// The track shown by a form of the editor: by its frame, or by its path, which comes before every frame.
    CTrack* GetLayer(int form) const;

private:
    VECTOR2 ToViewUnits(QPoint point) const;
    /// The keys changed: the layers compile them again.
    void LayersEdited();

    CParticlesDoc& document;
    CVectorEditor editor;
    FormBatch batch{editor};
    std::vector<CTrack*> shown;
    /// What each form of the editor stands for: a layer's frame, or its path through its position keys.
    struct Entry {
        CTrack* layer = nullptr;
        bool path = false;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> forms;
    CTimelineMaterial* shownComposition = nullptr;
    VECTOR2 centre;
    bool dragging = false;
    Qt::KeyboardModifiers keys;
    QMetaObject::Connection replaced;
};

}  // namespace Zuverida
