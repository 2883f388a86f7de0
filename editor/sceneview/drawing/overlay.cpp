#include "editor/sceneview/drawing/overlay.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/render_states/render_changes.h"

#include <QPainter>

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kTextMargin = 5, kLineHeight = 15, kFontPixels = 11;
constexpr QRgb kFrameColour = 0x60A040, kClippingFrameColour = 0xB05050;

void PaintOutline(QPainter& painter, const QRectF& area, QColor colour)
{
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

void PaintPositionMarker(QPainter& painter, const SceneView& view, QColor ink)
{
    if (!view.is3d) {
        const QPointF middle(view.size.width() / 2 + 0.5, view.size.height() / 2 + 0.5);
        painter.setPen(ink);
        painter.drawLine(QLineF(0, middle.y(), view.size.width(), middle.y()));
        painter.drawLine(QLineF(middle.x(), 0, middle.x(), view.size.height()));
    }
    if (const QRectF mark = GetEmitterMarkRect(view); !mark.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void PaintLine(QPainter& painter, int top, const QString& text)
{
    painter.drawText(kTextMargin, top + painter.fontMetrics().ascent(), text);
}

QString Fixed(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

QString Labelled(const char* key, const QString& value)
{
    return Text(key) + " " + value;
}

QString Summarise(const char* key, const SeriesSummary& series)
{
    return Labelled(key, Fixed(series.mean) + "  ( " + Fixed(series.minimum) + " ,  " + Fixed(series.maximum) + " )");
}

/// Bytes that one vertex gives each part.
struct VertexSizes {
    int position, normal, tangents, colour, coordinates;

    VertexSizes(const VERTEX_FORMAT& format, bool is3d)
    {
        const bool packed = format.Has(VERTEX_FORMAT::kPackedCoordinates);
        position = is3d ? 12 : (packed ? 8 : 16);
        normal = format.Has(VERTEX_FORMAT::kNormals) ? 12 : 0;
        tangents = format.Has(VERTEX_FORMAT::kTangents) ? 24 : 0;
        colour = format.Has(VERTEX_FORMAT::kColour) ? 4 : 0;
        coordinates = packed ? format.uvSets : 8 * format.uvSets;
    }

    int Total() const { return position + normal + tangents + colour + coordinates; }
};

QString DescribeVertexFormat(const VERTEX_FORMAT& format, bool is3d)
{
    const QString end = "\n";
    const VertexSizes sizes(format, is3d);
    QString text =
        Text("Format Vertex Format") + " (" + QString::number(sizes.Total()) + " " + Text("Format Bytes") + ")" + end;
    text += Text("Format Position") + " " + QString::number(sizes.position) + end;
    const std::pair<const char*, int> optional[] = {
        {"Format Normal", sizes.normal}, {"Format Binormal Tangent", sizes.tangents}, {"Format Color", sizes.colour}};
    for (const auto& [key, size] : optional) {
        if (size > 0)
            text += Text(key) + " " + QString::number(size) + end;
    }
    const QString count = QString::number(format.uvSets);
    if (format.Has(VERTEX_FORMAT::kPackedCoordinates))
        text += Text("Format Attributes") + " " + count + " (" + count + ")" + end;
    else
        text += Text("Format UV") + " " + count + " (" + QString::number(sizes.coordinates) + " " +
                Text("Format Bytes") + ")" + end;
    return text;
}

/// `textures` is the most texture stages that a pass uses.
QString DescribePrograms(const TechniqueSetup& setup, int textures)
{
    const QString end = "\n";
    const auto uniforms = [](int count) { return " (" + QString::number(count) + " " + Text("Format Uniform") + ")"; };
    QString text = Text("Format Textures") + " " + QString::number(textures) + end;
    if (setup.usesShaders) {
        text += Text("Format Vertex Shader") + uniforms(setup.vertexConstantTotal) + end;
        text += Text("Format Pixel Shader") + uniforms(setup.pixelConstantTotal) + end;
        if (setup.varyingTotal > 0)
            text += Text("Format Varying") + " " + QString::number(setup.varyingTotal) + end;
        if (setup.fixedFunction)
            text += Text("Format Standard Rendering") + end;
    }
    return text;
}

}  // namespace

bool BuildVertexFormatReport(CDoruvEmitter& emitter, const SceneStatistics& statistics, bool is3d, QString& text)
{
    CParticleSorter& sorter = GetParticleSorter(emitter);
    const TechniqueSetup& scene = sorter.GetRenderChanges(LayerTableKind::Scene).setup;
    const TechniqueSetup& post = sorter.GetRenderChanges(LayerTableKind::PostProcess).setup;
    for (const TechniqueSetup* setup : {&scene, &post})
        if (setup->status != SetupStatus::Success) {
            text = ToQt(setup->message);
            return false;
        }
    // The list that draws the particles, or the after-effect list when that is all the emitter draws.
    const bool sceneDraws = scene.usesShaders || scene.maxLayerStages > 0;
    const TechniqueSetup& shown = sceneDraws || !(post.usesShaders || post.maxLayerStages > 0) ? scene : post;
    const QString end = "\n";
    // Without programs each texture stage takes a set of coordinates of its own.
    const VERTEX_FORMAT& format = statistics.current.format;
    const int textures = format.Has(VERTEX_FORMAT::kPackedCoordinates)
                             ? shown.maxLayerStages
                             : std::max(shown.maxLayerStages, static_cast<int>(format.uvSets));
    text = DescribeVertexFormat(format, is3d) + end + DescribePrograms(shown, textures) + end + end + end +
           Labelled("Count pass", QString::number(statistics.current.drawCalls)) + "    " +
           Labelled("Maxumum pass", QString::number(statistics.maxDrawCalls));
    return true;
}

QString GetMaterialProblem(CDoruvEmitter& emitter)
{
    for (const LayerTableKind list : {LayerTableKind::Scene, LayerTableKind::PostProcess}) {
        if (const TechniqueSetup& setup = GetParticleSorter(emitter).GetRenderChanges(list).setup;
            setup.status != SetupStatus::Success)
            return ToQt(setup.message);
    }
    return {};
}

void PaintMarks(QPainter& painter, const ShownScene& scene, const SceneView& view, QColor ink)
{
    const CEditorOptions& options = GetEditorOptions();
    if (view.viewport.size() != view.size)
        PaintOutline(painter, view.viewport, Qt::red);
    if (options.showOutputFrame) {
        QRect frame({}, options.outputFrameSize);
        frame.moveCenter(view.viewport.center());
        PaintOutline(painter, frame, QColor(options.outputFrameColour));
    }
    if (!scene.IsPlayable())
        return;

    if (options.showPosition)
        PaintPositionMarker(painter, view, ink);
    if (options.showClipArea && view.ownerPoint) {
        const auto* definition = dynamic_cast<const CParticleSystemLib*>(scene.GetOwner());
        const bool clips = definition && definition->placeMode && !view.is3d;
        PaintOutline(painter, GetEmitterFormRect(view, *scene.GetOwner()), clips ? kClippingFrameColour : kFrameColour);
    }
}

void PaintStatistics(QPainter& painter, const ScenePreview& preview, const SceneView& view, QColor ink)
{
    QFont font = painter.font();
    font.setPixelSize(kFontPixels);
    painter.setFont(font);
    painter.setPen(ink);
    PaintLine(painter, view.size.height() - kTextMargin - kLineHeight, DescribePlayState(preview));
    if (!preview.GetScene().IsPlayable())
        return;

    int top = kTextMargin;
    for (const QString& line : FormatStatistics(preview.statistics))
        PaintLine(painter, std::exchange(top, top + kLineHeight), line);

    // Only a render list that could not be set up speaks here: it says why.
    if (QString report;
        !BuildVertexFormatReport(preview.GetScene().GetActiveEmitter(), preview.statistics, view.is3d, report)) {
        painter.setPen(Qt::red);
        painter.drawText(QRect(QPoint(kTextMargin, top), view.viewport.bottomRight()), Qt::TextWordWrap, report);
    }
}

QStringList FormatStatistics(const SceneStatistics& statistics)
{
    const FrameCost& frame = statistics.current;
    const QString gap = "    ";
    const QString reference =
        QString("/ (%1 x %2 ) = ").arg(frame.referenceSize.width()).arg(frame.referenceSize.height());
    return {
        Labelled("Count particles", QString::number(frame.particles)) + gap +
            Labelled("Maxumum particles", QString::number(statistics.maxParticles)),
        Labelled("Count pass", QString::number(frame.drawCalls)) + gap +
            Labelled("Maxumum pass", QString::number(statistics.maxDrawCalls)),
        Labelled("Count square", Fixed(std::trunc(frame.area), 0)) + gap +
            Labelled("Maximum square", Fixed(std::trunc(statistics.maxArea), 0)),
        Labelled("Efficiency textures", Fixed(frame.GetTextureEfficiency())) + gap +
            Summarise("Efficiency textures middle", statistics.efficiency),
        Labelled("Ziridiriv square", reference + Fixed(frame.GetCoverage())) + gap +
            Summarise("Ziridiriv square middle", statistics.coverage),
    };
}

QString DescribePlayState(const ScenePreview& preview)
{
    if (!preview.IsPlaying())
        return Text("Emitter Pause") + (preview.GetScene().IsIdleSteppingActive() ? Text("Emitter Position") : "");
    return preview.GetEndOfPlayHold() ? Text("Emitter Finish") : QString();
}

}  // namespace Zuverida
