#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/model/emitter/type_settings.h"

namespace Zuverida {

class CParticlesLib;

/// The point about which the models of a type turn, in model units, and the size of the marker that shows it. It edits
/// the type's record in place, so the scene follows each change; the opener keeps the outcome as one step or puts the
/// record back.
class CDialogPivot3d : public CDialogValuer {
public:
    CDialogPivot3d(CParticlesDoc& document, CParticlesLib& type, QWidget* parent = nullptr);
};

/// The Ref.point button of the models page: one undo step when OK changed the pivot, and none on Cancel. Nothing for a
/// type without models.
void RunPivot3dDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
