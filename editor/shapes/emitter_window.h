#pragma once

#include "editor/curves/parametr_wnd.h"
#include "editor/shapes/shape_panel.h"

#include <QImage>

namespace Zuverida {

/// The graph window of the shape of an emitter, or of the shape that a particle type gives its children. It shows the
/// sizes of the current shape, its controls below them, and a small picture of its source beside them.
class CEmiterWnd : public CParametrWnd {
public:
    explicit CEmiterWnd(const GraphContext& context);

    /// The number of the shape among the owner's parameters.
    static int GetShapeParameter(GraphOwner owner);

    /// Null while the shape has no picture, text or model.
    const QImage& GetPreview() const { return preview; }
    /// Where the preview is drawn: right of the plot; empty while there is none or the window is collapsed.
    QRect GetPreviewRect() const;

protected:
    QRect GetGraphRect() const override;
    void PaintWindow(QPainter& painter) const override;

private:
    void RefreshPreview();

    ShapePanel panel;
    QImage preview;
    /// What the preview was made from.
    std::shared_ptr<const void> previewSource;
};

}  // namespace Zuverida
