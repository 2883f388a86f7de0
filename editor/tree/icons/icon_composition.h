#pragma once

// Icons made from a picture of the effect, which is laid into the see-through window of a frame.

#include <QImage>

#include <functional>

namespace Zuverida {

class CParticlesDoc;

/// Answers a picture of the selected effect in the given size, or a null image when there is none.
using IconCapture = std::function<QImage(QSize)>;

/// The bounds of the pixels that are not opaque.
QRect MeasureIconWindow(const QImage& frame);

/// Where the frame is not opaque it shows the picture, darkened by the frame's opacity there.
QImage ComposeItemIcon(const QImage& frame, const QImage& picture, QPoint corner);

/// An emitter or an emitter group is selected.
bool CanGenerateIcon(const CParticlesDoc& document);
/// Makes both pictures of the selected item's icon anew, in one undo step.
bool GenerateIcon(CParticlesDoc& document, const IconCapture& capture);

}  // namespace Zuverida
