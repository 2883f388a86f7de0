#pragma once

#include "editor/curves/parametr_wnd.h"

namespace Zuverida {

/// The graph of the tint's strength, with a swatch of the tint beside its caption that opens the colour dialog.
class CTintWnd : public CParametrWnd {
public:
    explicit CTintWnd(const GraphContext& context);

    /// Empty while the window is collapsed.
    QRect GetSwatchRect() const;

protected:
    void PaintWindow(QPainter& painter) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChooseTint();
};

}  // namespace Zuverida
