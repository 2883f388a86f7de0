#pragma once

#include "editor/curves/parametr_wnd.h"

namespace Zuverida {

/// The graph of the tint's strength, with a swatch of the tint that opens the colour dialog.
class CTintWnd : public CParametrWnd {
public:
    explicit CTintWnd(const GraphContext& context);

    QRect GetSwatchRect() const;

protected:
    void DrawBackgroundPicture(QPainter& painter, int entry) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChooseTint();
};

}  // namespace Zuverida
