#include "editor/properties/curve_icons.h"

#include "editor/base/icons.h"
#include "engine/curves/curve.h"

#include <QPainter>
#include <QPixmapCache>

namespace Zuverida {
namespace {

constexpr int kFirstEmitterIcon = 236, kFirstParticleIcon = 250, kFirstLifeIcon = 259;

/// By the descriptor's icon number, from `kFirstEmitterIcon` on.
// clang-format off
constexpr const char* kIconNames[] = {
    "shape", "direction", "angle", "tint", "zoom",
    "life", "number", "size", "velocity", "weight", "angular_velocity", "spin", "motion_rand", "visibility",
    "life", "number", "size", "velocity", "weight", "spin", "angular_velocity", "motion_rand", "visibility",
    "size", "velocity", "weight", "spin", "angular_velocity", "motion_rand", "visibility",
};
// clang-format on

QColor GetIconColour(int number)
{
    return number >= kFirstLifeIcon ? 0xC0392B : number >= kFirstParticleIcon ? 0x4F5864 : 0x2563B0;
}

QPixmap GetPixmap(int number, int size)
{
    const QString key = QString("curve %1 %2").arg(number).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    pixmap = QPixmap::fromImage(RenderIcon(QString("curve_") + kIconNames[number - kFirstEmitterIcon], {size, size}));
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), GetIconColour(number));
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}  // namespace

QIcon GetCurveIcon(const CParamLib& curve)
{
    const int number = curve.GetDescriptor().icon;
    QIcon icon;
    if (number >= kFirstEmitterIcon && number < kFirstEmitterIcon + std::ssize(kIconNames))
        for (const int size : {16, 32, 48, 96})
            icon.addPixmap(GetPixmap(number, size));
    return icon;
}

}  // namespace Zuverida
