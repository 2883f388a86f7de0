#include "editor/dialogs/levels/lod_view.h"

#include "editor/base/options.h"
#include "editor/sceneview/time_marker.h"
#include "engine/runtime/lod/lod_switch.h"

#include <QMouseEvent>

namespace Zuverida {

int CTVLOD::GetShownLevel() const
{
    const CDoruvEmitter& emitter = GetEmitter();
    return emitter.lods ? emitter.lods->GetCurrentLevel() : -1;
}

void CTVLOD::DrawStatistics(QPainter& /*painter*/, const SceneView& /*view*/)
{
    // The curve window shows where the preview has come only while the editor shows the position.
    UpdateGraphTimeMarker(*window(), GetPreview().GetScene());
}

void CTVLOD::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CTVLOD::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CTVLOD::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CTVLOD::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace Zuverida
