#pragma once

// How the sources of picture, text and model shapes look. Nothing here changes a shape.

#include <QImage>

#include <memory>

namespace Zuverida {

class CEmiterTypeLib;

/// The pixels or triangles that a shape emits from; null when it has none. They never change and outlast undo, so
/// whatever was made from a shape is good for as long as this answer is the same.
std::shared_ptr<const void> GetSourceIdentity(const CEmiterTypeLib& shape);

/// The whole picture or text on black, shrunk if it is larger than `room`, or the model in lines. Null without a
/// source.
QImage GetPreviewBitmap(const CEmiterTypeLib& shape, QSize room);

}  // namespace Zuverida
