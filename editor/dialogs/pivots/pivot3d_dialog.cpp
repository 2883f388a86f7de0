#include "editor/dialogs/pivots/pivot3d_dialog.h"

#include "editor/base/language.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/pivots/pivot3d_view.h"
#include "editor/document/document.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/emitter/particle_type.h"

#include <QBoxLayout>
#include <QFormLayout>

#include <algorithm>

namespace Zuverida {

CDialogPivot3d::CDialogPivot3d(CParticlesDoc& document, CParticlesLib& type, QWidget* parent)
    : CDialogValuer(Text("Pivot3D Dialog"), parent)
{
    PIVOT3D& pivot = type.pivot3d;
    auto* view = new CTVPivot3D(type.models.GetFrameModel(), pivot);
    view->setObjectName("5");
    view->setMinimumSize(400, 320);
    view->onDragged = [this, &document, &pivot](int x, int y, int z) {
        const auto clamp = [](int value) { return std::clamp(value, -2048, 2048); };
        const PIVOT3D before = pivot;
        pivot.x = clamp(x);
        pivot.y = clamp(y);
        pivot.z = clamp(z);
        if (pivot == before)
            return;
        controls.Refresh();
        document.RestartAnimation();
    };
    controls.onEdited = [view] { view->update(); };
    GetForm().addRow(view);
    const auto stored = [&document](int& field) {
        return ValueBinding{[&field] { return static_cast<double>(field); },
                            [&document, &field](double value) {
                                // Whole model units, as the record keeps them.
                                const int next = static_cast<int>(value);
                                if (next == field)
                                    return;
                                field = next;
                                document.RestartAnimation();
                            }};
    };
    const ValuerRange place{ValueKind::Integer, -2048, 2048, 1};
    auto* point = new QHBoxLayout;
    const std::pair<const char*, int*> axes[] = {{"X:", &pivot.x}, {"Y:", &pivot.y}, {"Z:", &pivot.z}};
    for (int axis = 0; axis < 3; ++axis) {
        CValuer* valuer = controls.AddValuer(axis, place, stored(*axes[axis].second));
        valuer->setMinimumWidth(60);
        point->addWidget(Labelled(axes[axis].first, valuer));
    }
    point->addStretch();
    GetForm().addRow(point);
    GetForm().addRow(Text("Pivot3D Radius"),
                     controls.AddValuer(3, {ValueKind::Integer, 5, 1000, 1}, stored(pivot.radius)));
    GetForm().addRow(Text("Pivot3D Step"), controls.AddValuer(4, {ValueKind::Integer, 2, 24, 1}, stored(pivot.step)));
}

void RunPivot3dDialog(CParticlesDoc& document, QWidget* parent)
{
    CParticlesLib* type = document.GetSelectedParticles();
    if (!type || type->models.GetModelCount() == 0)
        return;
    const PIVOT3D saved = type->pivot3d;
    std::optional<PIVOT3D> chosen;
    {
        const DialogScope scope(document);
        CDialogPivot3d dialog(document, *type, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = type->pivot3d;
        // Cancel keeps nothing of the live edits, and a kept pivot comes again as one step.
        type->pivot3d = saved;
    }
    if (chosen && *chosen != saved) {
        const UndoScope step(document);
        type->pivot3d = *chosen;
    }
    document.RestartAnimation();
}

}  // namespace Zuverida
