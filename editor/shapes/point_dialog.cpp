#include "editor/shapes/point_dialog.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/shapes/forms/form.h"
#include "editor/widgets/edit_ext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QRadioButton>

namespace Zuverida {

CDialogPset::CDialogPset(CParticlesDoc& owner, CForm& shown, int point, Mode shownMode, QWidget* parent)
    : CDialogExt(Text("DP_Title"), parent), document(owner), form(shown), index(point), mode(shownMode),
      is3d(shown.GetPoint(point)->is3d)
{
    const CPset& pset = *form.GetPoint(index);
    const int ids[] = {1227, 1228, 1381};
    const char* labels[] = {"X:", "Y:", "Z:"};
    for (int axis = 0; axis < 3; ++axis) {
        fields[axis] = AddField(ids[axis], labels[axis], 0, -kReach, kReach);
        fields[axis]->setEnabled(axis < 2 || is3d);
    }
    // A flat point has no depth: its "Z:" and its field stay, greyed and empty.
    if (QWidget* label = GetForm().labelForField(fields[2]); label && !is3d)
        label->setEnabled(false);
    if (!is3d)
        fields[2]->clear();
    absolute = new QRadioButton(Text("DP_Absolute"), this);
    absolute->setObjectName("1385");
    relative = new QRadioButton(Text("DP_Relative"), this);
    relative->setObjectName("1386");
    (mode == kPosition ? absolute : relative)->setChecked(true);
    // A position of a point without one before it has nothing to be relative to.
    relative->setEnabled(mode != kPosition || form.GetPreviousPointIndex(index) >= 0);
    connected = new QCheckBox(Text("DP_Connected"), this);
    connected->setObjectName("1043");
    connected->setChecked(pset.smooth);
    connected->setEnabled(form.IsCurved() && !form.HandlesOff());
    GetForm().addRow(absolute);
    GetForm().addRow(relative);
    GetForm().addRow(connected);
    ShowValues();
    connect(absolute, &QRadioButton::toggled, this, [this] { ShowValues(); });
}

VECTOR3 CDialogPset::GetReference() const
{
    if (mode != kPosition)
        return form.GetPoint(index)->Position3d();
    const int previous = form.GetPreviousPointIndex(index);
    return previous >= 0 ? form.GetPoint(previous)->Position3d() : VECTOR3{};
}

void CDialogPset::ShowValues()
{
    const CPset& pset = *form.GetPoint(index);
    VECTOR3 shown = mode == kPosition ? pset.Position3d() : mode == kInHandle ? pset.InHandle3d() : pset.OutHandle3d();
    // Handles are kept relative to their point, positions absolute.
    if (mode != kPosition && absolute->isChecked())
        shown = shown + GetReference();
    else if (mode == kPosition && relative->isChecked())
        shown = shown - GetReference();
    const float values[] = {shown.x, shown.y, shown.z};
    for (int axis = 0; axis < (is3d ? 3 : 2); ++axis)
        fields[axis]->SetValue(values[axis]);
}

void CDialogPset::accept()
{
    const UndoScope step(document);
    CPset& pset = *form.GetPoint(index);
    VECTOR3 typed{fields[0]->GetValue(), fields[1]->GetValue(), is3d ? fields[2]->GetValue() : 0};
    if (mode != kPosition && absolute->isChecked())
        typed = typed - GetReference();
    else if (mode == kPosition && relative->isChecked())
        typed = typed + GetReference();
    const auto place = [&](VECTOR2& flat, float& depth) {
        flat = {typed.x, typed.y};
        if (is3d)
            depth = typed.z;
    };
    if (mode == kPosition)
        place(pset.position, pset.positionZ);
    else if (mode == kInHandle)
        place(pset.inHandle, pset.inHandleZ);
    else
        place(pset.outHandle, pset.outHandleZ);
    if (connected->isChecked() != pset.smooth) {
        pset.smooth = connected->isChecked();
        // The handle shown is the one kept; the other mirrors it.
        if (pset.smooth)
            pset.AlignHandles(mode == kOutHandle);
    }
    form.UpdateContours();
    form.OnEdited(-1);
    CDialogExt::accept();
}

}  // namespace Zuverida
