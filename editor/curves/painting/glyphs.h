#pragma once

#include "editor/curves/model/graph_buttons.h"

class QPainter;

namespace Zuverida {

/// Draws the picture of a command as it stands for `curve`. `flagged` marks the random generator's pictures while it
/// takes no part in automatic generation.
void DrawGlyph(QPainter& painter, GraphCommand command, const QRect& rect, CParamLib& curve, bool flagged);
/// The collapse button of a window that cannot be collapsed.
void DrawGreyedGlyph(QPainter& painter, GraphCommand command, const QRect& rect);
QIcon MakeGlyphIcon(GraphCommand command, CParamLib& curve, bool flagged, qreal pixelRatio);

/// The part of a caption's room that its icon and text take.
QRect FitCaption(const CurveGraph& graph, const GraphButton& caption);
/// The colour swatch of a curve of several lines, which shows the lines that are edited.
void DrawSwatch(QPainter& painter, const QRect& rect, const CParamLib& curve, int lineCount);
void DrawButton(QPainter& painter, const CurveGraph& graph, const GraphButton& button, bool flagged);

QString GetCurveCaption(const CParamLib& curve);
/// The title that the graph gives the curve of an entry, or else the curve's own.
QString GetCurveCaption(const CurveGraph& graph, int entry);
/// For menus and tool tips.
QString GetCommandText(GraphCommand command);

}  // namespace Zuverida
