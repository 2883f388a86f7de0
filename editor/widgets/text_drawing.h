#pragma once

#include <QRect>

class QPainter;

namespace Zuverida {

/// Draws one line of text at the left of `area`, centred vertically. Of a text that is too wide it shows the first
/// seven characters, "..." and as much of the end as fits. Answers the part of `area` that the text takes.
QRect DrawTextFitted(QPainter& painter, const QString& text, const QRect& area);

}  // namespace Zuverida
