#include "editor/shapes/emitter_window.h"

#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "editor/content/text_rendering.h"
#include "editor/curves/painting/pens.h"
#include "editor/shapes/source_pictures.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QPainter>

namespace Zuverida {
namespace {

/// The preview's frame lies right of the plot, this far from it.
constexpr QSize kPreviewSize(200, 70);
constexpr int kPreviewGap = 12;
constexpr QMargins kPictureMargins(3, 3, 3, 3);
constexpr QSize kPictureSize = kPreviewSize - QSize(6, 6);
/// What the plot keeps of its width beside a preview.
constexpr int kLeastPlotWidth = 120;
constexpr QRgb kGroundColour = 0xE0E0E0, kFrameColour = 0x800080;

/// Tells the user that the letters are those of another font.
void NameMissingFont(QImage& preview, const CEmiterTypeFontLib& shape)
{
    if (IsFontInstalled(shape.fontFace))
        return;
    QPainter painter(&preview);
    painter.setPen(Qt::white);
    painter.setBackground(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.drawText(preview.rect(), Qt::AlignLeft | Qt::AlignTop, ToQt(shape.fontFace));
}

}  // namespace

CEmiterWnd::CEmiterWnd(const GraphContext& context)
    : CParametrWnd(context, {GetShapeParameter(context.owner)}), panel(*this, context.owner)
{
    controls.OnRefresh(this, [this] { RefreshPreview(); });
}

int CEmiterWnd::GetShapeParameter(GraphOwner owner)
{
    return owner == GraphOwner::Emitter ? static_cast<int>(EmitterParam::Shape)
                                        : static_cast<int>(ParticleParam::Shape);
}

void CEmiterWnd::RefreshPreview()
{
    const CEmiterLib& shapes = panel.GetEmiter();
    const std::shared_ptr<const void> source = GetSourceIdentity(shapes.GetCurrent());
    if (std::exchange(previewSource, source) == source)
        return;
    preview = GetPreviewBitmap(shapes.GetCurrent(), kPictureSize);
    if (source && shapes.GetCurrentKind() == ShapeKind::Text)
        NameMissingFont(preview, shapes.text);
    // The plot makes room for it, or takes the room back.
    LayOut();
}

QRect CEmiterWnd::GetGraphRect() const
{
    QRect area = CParametrWnd::GetGraphRect();
    if (!preview.isNull())
        area.setWidth(std::max(area.width() - kPreviewSize.width() - kPreviewGap, kLeastPlotWidth));
    return area;
}

QRect CEmiterWnd::GetPreviewRect() const
{
    if (preview.isNull() || GetSizeState() == SizeState::Collapsed || GetGraph().GetVisibleCurves().empty())
        return {};
    const QRect strip = GetGraph().GetStripRect(GetGraph().GetVisibleCurves().front());
    return {QPoint(RightOf(strip) + kPreviewGap, strip.y() + std::max(strip.height() - kPreviewSize.height(), 0) / 2),
            kPreviewSize};
}

void CEmiterWnd::PaintWindow(QPainter& painter) const
{
    CParametrWnd::PaintWindow(painter);
    const QRect frame = GetPreviewRect();
    if (frame.isEmpty())
        return;
    painter.fillRect(frame, QColor(kGroundColour));
    FrameRect(painter, frame, kFrameColour);
    painter.drawImage(FitRectCentered(frame.marginsRemoved(kPictureMargins), preview.size()), preview);
}

}  // namespace Zuverida
