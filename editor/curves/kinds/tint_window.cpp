#include "editor/curves/kinds/tint_window.h"

#include "editor/curves/painting/pens.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace Zuverida {
namespace {

QColor GetTint(const CParticlesDoc& document)
{
    return QColor::fromRgb(SwapRedAndBlue(document.GetSelectedEmitter()->colour));
}

}  // namespace

CTintWnd::CTintWnd(const GraphContext& context) : CParametrWnd(context, {static_cast<int>(EmitterParam::Tint)}) {}

QRect CTintWnd::GetSwatchRect() const
{
    return {GetPictureRect(0).topLeft() + QPoint(53, 16), QSize(16, 17)};
}

void CTintWnd::DrawBackgroundPicture(QPainter& painter, int entry) const
{
    CParametrWnd::DrawBackgroundPicture(painter, entry);
    painter.fillRect(GetSwatchRect(), GetTint(GetDocument()));
    FrameRect(painter, GetSwatchRect(), Qt::black);
}

void CTintWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !event->modifiers() && GetSwatchRect().contains(pixel) &&
        GetGraph().HitTestGraph(pixel).kind == HitKind::Plot)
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
