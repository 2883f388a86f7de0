#pragma once

// What is painted over a finished frame: marks, frames and text.

#include <QColor>
#include <QStringList>

class QPainter;

namespace Zuverida {

class CDoruvEmitter;
class ScenePreview;
class ShownScene;
struct SceneStatistics;
struct SceneView;

/// The camera's frame, and those of the position marker, the frame rectangle and the output frame that are switched on.
void PaintMarks(QPainter& painter, const ShownScene& scene, const SceneView& view, QColor ink);

/// The statistics, what went wrong with the materials, and why nothing moves.
void PaintStatistics(QPainter& painter, const ScenePreview& preview, const SceneView& view, QColor ink);

/// Why the first of the emitter's render lists that has a problem is not drawn as it should be; empty when none has.
QString GetMaterialProblem(CDoruvEmitter& emitter);

/// What the vertices of the last frame hold, what the emitter's programs take, and the draw calls; or, when one of the
/// emitter's render lists has a problem, what that is, and then the answer is false.
bool BuildVertexFormatReport(CDoruvEmitter& emitter, const SceneStatistics& statistics, bool is3d, QString& text);

QStringList FormatStatistics(const SceneStatistics& statistics);
/// Empty while the effect simply plays.
QString DescribePlayState(const ScenePreview& preview);

}  // namespace Zuverida
