#pragma once

// The colours of the track window that are its own.

#include <QColor>

namespace Zuverida {

inline const QColor kBandFill(240, 240, 240);
inline const QColor kTimeLine(0, 0, 255);
inline const QColor kOverviewFill(96, 96, 96);
inline const QColor kOverviewWork(216, 216, 216);
inline const QColor kThumbFill(132, 165, 199);
inline const QColor kEdgeFill(206, 17, 17);
inline const QColor kRulerFill(153, 204, 255);
inline const QColor kKnobFill(204, 204, 204);
inline const QColor kKnobOutline(48, 48, 48);
inline const QColor kFrameText(0, 0, 160);
inline const QColor kWorkBandFill(176, 176, 176);

}  // namespace Zuverida
