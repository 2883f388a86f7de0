#pragma once

#include "editor/curves/parametr_wnd.h"

namespace Zuverida {

/// The colour of the selected particle type over its life, as a band with a stop for each point. Stops are added,
/// selected and moved in time here; their colours are set by the page around it, which follows `CurveEdited` and calls
/// `Refresh` after a change of its own.
class CColorWnd : public CParametrWnd {
public:
    CColorWnd(CParticlesDoc& document, Commands& commands, QWidget* parent = nullptr);

    /// The index of the selected stop; none unless exactly one is.
    std::optional<int> GetSelectedStop() const;

    int GetBaseHeight() const override { return 36; }
    QSize sizeHint() const override { return {300, GetBaseHeight()}; }
    QSize minimumSizeHint() const override { return {100, GetBaseHeight()}; }

protected:
    CColorWnd(const GraphContext& context, int parameter, QWidget* parent);

    bool IsFixedHeight() const override { return true; }
    QRect GetGraphRect() const override;
    void PaintWindow(QPainter& painter) const override;
};

/// The opacity along a trail, as a grey band whose points are also dragged up and down.
class CTrailWnd : public CColorWnd {
public:
    CTrailWnd(CParticlesDoc& document, Commands& commands, QWidget* parent = nullptr);

    int GetBaseHeight() const override { return 52; }
};

}  // namespace Zuverida
