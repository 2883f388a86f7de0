#include "editor/base/icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Zuverida {
namespace {

QString IconPath(const QString& name)
{
    return ":/icons/" + name + ".svg";
}

}  // namespace

QIcon GetIcon(const QString& name)
{
    return QIcon(IconPath(name));
}

QImage RenderIcon(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(IconPath(name)).render(&painter);
    return image;
}

}  // namespace Zuverida
