#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/base/math.h"

class QCheckBox;
class QRadioButton;

namespace Zuverida {

class CEditExt;
class CForm;
class CParticlesDoc;

/// The coordinates of a point of a form, or of one of its handles, absolute or relative: a position to the point
/// before it on its contour, a handle to its point. OK writes them as one undo step, changed or not, and tells the
/// form.
class CDialogPset : public CDialogExt {
public:
    enum Mode { kPosition, kInHandle, kOutHandle };
    /// The fields take no more than this either way.
    static constexpr float kReach = 10000;

    /// `index` runs over all the contours of the form.
    CDialogPset(CParticlesDoc& document, CForm& form, int index, Mode mode, QWidget* parent = nullptr);

    void accept() override;

private:
    /// What the shown values are relative to, when the relative button is on for a position or off for a handle.
    VECTOR3 GetReference() const;
    void ShowValues();

    CParticlesDoc& document;
    CForm& form;
    int index;
    Mode mode;
    bool is3d;
    CEditExt* fields[3] = {};
    QRadioButton* absolute = nullptr;
    QRadioButton* relative = nullptr;
    QCheckBox* connected = nullptr;
};

}  // namespace Zuverida
