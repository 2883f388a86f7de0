#include "editor/dialogs/pivots/pivot3d_dialog.h"

#include "editor/base/language.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/pivots/pivot3d_view.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/tracks/track.h"

#include <QBoxLayout>
#include <QFormLayout>

#include <cmath>

namespace Zuverida {
namespace {

constexpr int kAxisValuers[] = {0, 1, 2};

}  // namespace

CDialogPivot3d::CDialogPivot3d(CParticlesDoc& document, DialogScope& scope, CParticleSystemLib& shownEmitter,
                               CParticlesLib& type, QWidget* parent)
    : CDialogValuer(Text("Pivot3D Dialog"), parent), emitter(shownEmitter), pivot(type.pivot3d),
      is3d(shownEmitter.IsItem3d()), scenePreview(std::make_unique<ScenePreview>(document))
{
    scope.UseTemporaryTrack(emitter, is3d);
    scope.UseSceneWindow(parent ? parent->window() : nullptr);
    PlaceEmitter();
    // The emitter stands still, beside the model, at the frame of the timeline's current time, which the scene window
    // plays to from the start on the bare track.
    scenePreview->SetPlaying(false);
    scenePreview->RestartAnimation();
    sceneWindow = new CTVPivot3D(*scenePreview, type.models.GetFrameModel(), pivot);
    sceneWindow->setObjectName("5");
    sceneWindow->setMinimumSize(560, 420);
    toolbar = new CSceneToolbar(*sceneWindow);
    toolbar->setObjectName("6");
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(0, toolbar, 1);

    const auto stored = [this](int& field, bool placed) {
        return ValueBinding{[&field] { return static_cast<double>(field); },
                            [this, &field, placed](double value) {
                                // Whole model units, as the record keeps them.
                                const int next = static_cast<int>(value);
                                if (next == field)
                                    return;
                                field = next;
                                if (placed)
                                    PlaceEmitter();
                                sceneWindow->update();
                            }};
    };
    const ValuerRange place{ValueKind::Integer, -2048, 2048, 1};
    auto* row = new QHBoxLayout;
    const std::pair<const char*, int*> axes[] = {{"X:", &pivot.x}, {"Y:", &pivot.y}, {"Z:", &pivot.z}};
    for (const int axis : kAxisValuers) {
        CValuer* valuer = controls.AddValuer(axis, place, stored(*axes[axis].second, true));
        valuer->setMinimumWidth(60);
        row->addWidget(Labelled(axes[axis].first, valuer));
    }
    row->addWidget(Labelled(Text("Pivot3D Radius"),
                            controls.AddValuer(3, {ValueKind::Integer, 5, 1000, 1}, stored(pivot.radius, false))));
    row->addWidget(Labelled(Text("Pivot3D Step"),
                            controls.AddValuer(4, {ValueKind::Integer, 2, 24, 1}, stored(pivot.step, false))));
    row->addStretch();
    GetForm().addRow(row);

    // A drag of the emitter's form is typing where it went into the valuers.
    sceneWindow->onFormMoved = [this](VECTOR3 position) {
        const float at[] = {position.x, position.y, position.z};
        for (const int axis : kAxisValuers)
            if (is3d || axis < 2)
                if (auto* valuer = findChild<CValuer*>(QString::number(axis)))
                    valuer->SetValue(std::round(at[axis]));
    };
}

CDialogPivot3d::~CDialogPivot3d()
{
    // The window in the toolbar shows the preview, which must outlive it.
    delete toolbar;
}

void CDialogPivot3d::PlaceEmitter()
{
    CTrack& track = emitter.GetTrack(is3d);
    const VECTOR3 now = track.Evaluate(0).position.ToVector3();
    const VECTOR3 wanted{static_cast<float>(pivot.x), static_cast<float>(pivot.y),
                         is3d ? static_cast<float>(pivot.z) : 0.0f};
    if (wanted != now)
        track.MoveBy(wanted - now);
    if (sceneWindow)
        sceneWindow->update();
}

void RunPivot3dDialog(CParticlesDoc& document, QWidget* parent)
{
    CParticlesLib* type = document.GetSelectedParticles();
    CParticleSystemLib* emitter = document.GetSelectedEmitter();
    if (!type || !emitter || type->models.GetModelCount() == 0)
        return;
    const PIVOT3D saved = type->pivot3d;
    // Zooming, scrolling and turning the dialog's scene is only looking.
    const ViewFactors view = emitter->view;
    const Camera camera = emitter->camera;
    std::optional<PIVOT3D> chosen;
    {
        DialogScope scope(document);
        CDialogPivot3d dialog(document, scope, *emitter, *type, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = type->pivot3d;
        // Cancel keeps nothing of the live edits, and a kept pivot comes again as one step.
        type->pivot3d = saved;
        emitter->view = view;
        emitter->camera = camera;
    }
    if (chosen && *chosen != saved) {
        const UndoScope step(document);
        type->pivot3d = *chosen;
    }
    document.RestartAnimation();
}

}  // namespace Zuverida
