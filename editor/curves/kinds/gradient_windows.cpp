#include "editor/curves/kinds/gradient_windows.h"

#include "editor/curves/painting/pens.h"
#include "editor/curves/painting/strip_painter.h"
#include "engine/model/emitter/particle_type.h"

namespace Zuverida {

CColorWnd::CColorWnd(CParticlesDoc& document, Commands& commands, QWidget* parent)
    : CColorWnd({document, commands, GraphOwner::Particles}, static_cast<int>(ParticleParam::Color), parent)
{
}

CColorWnd::CColorWnd(const GraphContext& context, int parameter, QWidget* parent)
    : CParametrWnd(context, {parameter}, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::optional<int> CColorWnd::GetSelectedStop() const
{
    const CParamLib* curve = GetParam();
    return curve && curve->GetSelectedCount() == 1 ? std::optional(curve->FindSelected()) : std::nullopt;
}

// The margin lets the points on the band's edges be seen and taken whole.
QRect CColorWnd::GetGraphRect() const
{
    return rect().adjusted(kPointHalfSize, kPointHalfSize, -kPointHalfSize - 1, -kPointHalfSize - 1);
}

void CColorWnd::PaintWindow(QPainter& painter) const
{
    const StripPainter band(painter, GetGraph(), 0, GetGestures().GetHoverPoint(0));
    painter.fillRect(rect(), palette().window());
    band.DrawGradient();
    FrameRect(painter, GetGraphRect().adjusted(0, 0, 1, 1), Qt::black);
    if (GetParam()->GetDescriptor().family.content == CurveContent::Color)
        band.DrawStops();
    else
        band.DrawCurves();
}

CTrailWnd::CTrailWnd(CParticlesDoc& document, Commands& commands, QWidget* parent)
    : CColorWnd({document, commands, GraphOwner::Particles}, static_cast<int>(ParticleParam::Alpha), parent)
{
}

}  // namespace Zuverida
