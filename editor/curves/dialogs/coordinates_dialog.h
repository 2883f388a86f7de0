#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/curves/curve.h"

namespace Zuverida {

/// Asks for the position of a curve's point, in the units of the graph's labels.
class CDialogCoordinates : public CDialogExt {
public:
    /// It keeps no reference to the curve.
    CDialogCoordinates(const CParamLib& curve, VECTOR2 position, QWidget* parent = nullptr);

    /// In stored units. A coordinate that the user has left alone is exactly as it was.
    VECTOR2 GetPosition(const CParamLib& curve) const;

private:
    VECTOR2 stored;
    VECTOR2 shown;
    CEditExt* timeField;
    CEditExt* valueField;
};

}  // namespace Zuverida
