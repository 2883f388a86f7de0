#include "editor/curves/kinds/tint_window.h"

#include "editor/curves/painting/glyphs.h"
#include "editor/curves/painting/pens.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace Zuverida {
namespace {

constexpr int kSwatchSize = 13;

QColor GetTint(const CParticlesDoc& document)
{
    return QColor::fromRgb(SwapRedAndBlue(document.GetSelectedEmitter()->colour));
}

}  // namespace

CTintWnd::CTintWnd(const GraphContext& context) : CParametrWnd(context, {static_cast<int>(EmitterParam::Tint)}) {}

QRect CTintWnd::GetSwatchRect() const
{
    const CurveGraph& graph = GetGraph();
    if (!graph.GetParam() || graph.GetSizeState() == SizeState::Collapsed)
        return {};
    for (const GraphButton& button : LayOutButtons(graph, width())) {
        if (button.command != GraphCommand::Help)
            continue;
        // Right of the caption's text, in the caption's row.
        const QRect caption = FitCaption(graph, button);
        return {RightOf(caption) + 6, caption.y() + (caption.height() - kSwatchSize) / 2, kSwatchSize, kSwatchSize};
    }
    return {};
}

void CTintWnd::PaintWindow(QPainter& painter) const
{
    CParametrWnd::PaintWindow(painter);
    const QRect swatch = GetSwatchRect();
    if (swatch.isEmpty() || !GetDocument().GetSelectedEmitter())
        return;
    painter.fillRect(swatch, GetTint(GetDocument()));
    FrameRect(painter, swatch, Qt::black);
}

void CTintWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !event->modifiers() && GetSwatchRect().contains(pixel))
        ChooseTint();
    else
        CParametrWnd::mousePressEvent(event);
}

void CTintWnd::ChooseTint()
{
    CParticlesDoc& document = GetDocument();
    const QColor chosen = QColorDialog::getColor(GetTint(document), this);
    if (!chosen.isValid() || !document.GetSelectedEmitter() || chosen == GetTint(document))
        return;
    const UndoScope step(document);
    document.GetSelectedEmitter()->colour = MakeColor(chosen.red(), chosen.green(), chosen.blue());
    // A running emitter takes its tint when it is bound.
    document.UpdateViews();
}

}  // namespace Zuverida
