#pragma once

#include <QIcon>

namespace Zuverida {

/// The picture editor/resources/icons/`name`.svg, sharp at any size. Its disabled look is derived.
QIcon GetIcon(const QString& name);

/// The same picture as pixels, with a transparent background.
QImage RenderIcon(const QString& name, QSize size);

}  // namespace Zuverida
