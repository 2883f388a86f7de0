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

constexpr QRect kPreviewRect(157, 25, 200, 70);
constexpr QRect kPictureRect = kPreviewRect.adjusted(3, 3, -3, -3);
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
    preview = GetPreviewBitmap(shapes.GetCurrent(), kPictureRect.size());
    if (source && shapes.GetCurrentKind() == ShapeKind::Text)
        NameMissingFont(preview, shapes.text);
    update();
}

void CEmiterWnd::DrawBackgroundPicture(QPainter& painter, int entry) const
{
    CParametrWnd::DrawBackgroundPicture(painter, entry);
    if (preview.isNull())
        return;
    painter.fillRect(kPreviewRect, QColor(kGroundColour));
    FrameRect(painter, kPreviewRect, kFrameColour);
    painter.drawImage(FitRectCentered(kPictureRect, preview.size()), preview);
}

}  // namespace Zuverida
