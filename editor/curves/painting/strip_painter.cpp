#include "editor/curves/painting/strip_painter.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/curves/model/axis_labels.h"
#include "editor/curves/painting/pens.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

constexpr QRgb kGridColour = 0x808080;
constexpr QRgb kZeroColour = 0xA00000;
constexpr QRgb kMarkerColour = 0xB00060, kLockedMarkerColour = 0x700030;
constexpr QRgb kTimeMarkerColour = 0x0080FF;
constexpr QRgb kSelectedColour = 0x808080;
constexpr QRgb kHandleLineColour = 0xA0A0A0;
constexpr int kLabelHeight = 10;
constexpr int kEmptyRangeRise = 14;
constexpr int kLabelGap = 4;
constexpr int kLabelRoom = 32;
/// Between a value's label and the plot: the squares of the first keys reach 4 pixels left of it.
constexpr int kValueLabelGap = kPointHalfSize + 2;
/// The room at the end of the time axis for the valuer of the life factor.
constexpr int kLifeFactorRoom = 12;

QColor GetBandColour(const CParamLib& curve, const CPset& point)
{
    if (curve.GetDescriptor().family.content == CurveContent::Color)
        return QColor::fromRgb(HsvToRgbPacked(std::bit_cast<std::uint32_t>(point.position.y)));
    const int grey = TruncateToInt(ClampFinite(point.position.y, 0.0f, 1.0f) * 255);
    return {grey, grey, grey};
}

}  // namespace

std::pair<int, int> GetRangeLabelRows(const CParamLib& curve, const GraphMapping& mapping)
{
    const int below = mapping.ValueToScreen({0, 0}).y();
    // Both ends of an empty range stand on the lower one's row, so the upper label is stacked above the lower.
    if (curve.GetLowerValue() == curve.GetUpperValue())
        return {below, below - kEmptyRangeRise};
    return {below, mapping.ValueToScreen(mapping.GetGrid().GetExtent()).y()};
}

StripPainter::StripPainter(QPainter& painter, const CurveGraph& graph, int entry, std::optional<PointRef> hovered)
    : painter(painter), graph(graph), curve(*graph.GetParam(entry)), mapping(graph.GetMapping(entry)),
      strip(mapping.GetStripRect()), lineCount(graph.GetLineCount(curve)), hovered(hovered)
{
}

void StripPainter::DrawOffMark() const
{
    if (curve.IsEnabled())
        return;
    const QRectF cross = strip.adjusted(2, 2, -2, -2);
    DrawPolyline(painter, QList{cross.topLeft(), cross.bottomRight()}, QColor(Qt::red));
    DrawPolyline(painter, QList{cross.bottomLeft(), cross.topRight()}, QColor(Qt::red));
}

void StripPainter::DrawGrid() const
{
    painter.setFont(GetFont(GraphFont::Label));
    painter.setPen(Qt::black);
    DrawTimeGrid();
    DrawValueGrid();
    DrawAxes();
    if (const CParticleSystemLib* emitter = graph.GetMarkedEmitter(curve))
        for (const float time : {emitter->interval1, emitter->interval2})
            DrawUpright(time, GetEditorOptions().lockIntervals ? kLockedMarkerColour : kMarkerColour);
}

// Over a particle's life a label is left out where it would crowd the one before it, and the end of the axis is kept
// free for the valuer of the life factor; the labels of other curves are all drawn.
void StripPainter::DrawTimeGrid() const
{
    const bool thinned = curve.IsLifeCurve();
    std::optional<int> lastRight;
    for (const GridLine& line : GetTimeLines(curve, mapping)) {
        DrawDottedLine(painter, {line.pixel, strip.y()}, {line.pixel, strip.bottom()}, kGridColour);
        const int width = painter.fontMetrics().horizontalAdvance(line.label);
        const QRect label(line.pixel - width / 2, BottomOf(strip) + 3, width, kLabelHeight + 1);
        if (thinned &&
            (RightOf(label) > RightOf(strip) - kLifeFactorRoom || (lastRight && label.x() - *lastRight <= kLabelGap)))
            continue;
        painter.drawText(label, Qt::AlignCenter | Qt::TextDontClip, line.label);
        lastRight = RightOf(label);
    }
}

void StripPainter::DrawValueGrid() const
{
    const auto drawLine = [&](int y, QRgb colour) {
        if (y >= strip.y() && y <= BottomOf(strip))
            DrawDottedLine(painter, {strip.x() - 2, y}, {strip.right(), y}, colour);
    };
    auto [below, above] = GetRangeLabelRows(curve, mapping);
    if (curve.HasOutputRange()) {
        drawLine(below, kGridColour);
        if (curve.GetLowerValue() != curve.GetUpperValue())
            drawLine(above, kGridColour);
    }
    for (const GridLine& line : GetValueLines(curve, mapping)) {
        if (curve.HasOutputRange() && (line.pixel > below - kLabelHeight || line.pixel < above + kLabelHeight))
            continue;
        below = line.pixel;
        drawLine(line.pixel, kGridColour);
        painter.drawText(
            QRect(strip.x() - kValueLabelGap - kLabelRoom, line.pixel - kLabelHeight / 2, kLabelRoom, kLabelHeight),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, line.label);
    }
    if (curve.HasOutputRange() && curve.GetLowerValue() < 0 && curve.GetUpperValue() > 0)
        drawLine(mapping.ValueToScreen(ToStoredUnits(curve, {0, 0})).y(), kZeroColour);
}

void StripPainter::DrawAxes() const
{
    painter.fillRect(strip.x() - 1, strip.y(), 2, strip.height(), Qt::black);
    painter.fillRect(strip.x() - 1, BottomOf(strip), strip.width() + 2, 2, Qt::black);
    painter.setPen(Qt::black);
    painter.drawText(strip.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom,
                     Text(curve.GetDescriptor().TimeCaption()));
}

void StripPainter::DrawUpright(float time, const QColor& colour) const
{
    if (const int x = mapping.ValueToScreen({time, 0}).x(); x >= strip.x() && x <= RightOf(strip))
        painter.fillRect(x, strip.y(), 1, strip.height(), colour);
}

void StripPainter::DrawTimeMarker(float time) const
{
    DrawUpright(time, kTimeMarkerColour);
}

void StripPainter::DrawCurves() const
{
    const std::vector<int> lines = GetEditableLines(curve, lineCount);
    painter.save();
    painter.setFont(GetFont(GraphFont::PointLabel));
    painter.setClipRect(strip.adjusted(0, -1, 1, 1));
    for (const int line : lines) {
        DrawLine(line);
        for (int index = 0; GetEditorOptions().showCoordinates && index < curve.GetPointCount(line); ++index)
            if (hovered != PointRef{line, index} && !curve.IsColorCurve())
                DrawPointLabel({line, index}, GetLineColour(curve, line), 1);
    }
    painter.setClipRect(strip.adjusted(-kPointHalfSize, -kPointHalfSize, kPointHalfSize + 1, kPointHalfSize + 1));
    for (const int line : lines)
        DrawPoints(line);
    DrawHandles();
    if (hovered && !curve.IsColorCurve())
        DrawPointLabel(*hovered, Qt::black, 2);
    painter.restore();
}

void StripPainter::DrawLine(int line) const
{
    QPolygonF polyline;
    for (const CPset& point : curve.GetPoints(line)) {
        polyline << mapping.ValueToScreenExact(point.position);
        for (const VECTOR2& vertex : point.vertices)
            polyline << mapping.ValueToScreenExact(point.position + vertex);
    }
    if (polyline.isEmpty())
        return;
    if (polyline.back().x() < RightOf(strip))
        polyline << QPointF(RightOf(strip), polyline.back().y());
    DrawPolyline(painter, polyline, QPen(GetLineColour(curve, line), 1.3));
}

void StripPainter::DrawPoints(int line) const
{
    for (int index = 0; index < curve.GetPointCount(line); ++index) {
        const CPset& point = *curve.GetPoint(line, index);
        const QColor fill = hovered == PointRef{line, index} ? QColor(Qt::black)
                            : point.selected                 ? QColor(kSelectedColour)
                                                             : QColor(Qt::white);
        DrawSquare(mapping.PointToScreen(point), kPointHalfSize, fill, GetLineColour(curve, line));
    }
}

void StripPainter::DrawPointLabel(PointRef point, const QColor& colour, int decimals) const
{
    constexpr QPoint kPlaces[] = {{0, -10}, {0, 10}, {-43, -10}, {-43, 10}, {43, -10}, {43, 10}};
    const CPset* labelled = curve.GetPoint(point.line, point.index);
    if (!labelled)
        return;
    const VECTOR2 shown = ToShownUnits(curve, labelled->position);
    const QString text =
        QString("%1 ; %2").arg(shown.x + 0.0001, 0, 'f', decimals).arg(shown.y + 0.0001, 0, 'f', decimals);
    QRect label({}, painter.fontMetrics().size(Qt::TextSingleLine, text));
    for (const QPoint place : kPlaces) {
        label.moveCenter(mapping.PointToScreen(*labelled) + place);
        if (strip.contains(label)) {
            painter.fillRect(label, QColor(255, 255, 255, 200));
            painter.setPen(colour);
            painter.drawText(label, Qt::AlignCenter, text);
            return;
        }
    }
}

void StripPainter::DrawHandles() const
{
    for (const ShownHandle& handle : GetShownHandles(curve, lineCount)) {
        const QPoint end = mapping.ValueToScreen(handle.end);
        const QPoint start = mapping.PointToScreen(*curve.GetPoint(handle.point.line, handle.point.index));
        DrawPolyline(painter, QList<QPointF>{start, end}, QColor(kHandleLineColour));
        DrawSquare(end, kHandleHalfSize, Qt::red, Qt::black);
    }
}

void StripPainter::DrawSquare(QPoint centre, int halfSize, const QColor& fill, const QColor& outline) const
{
    const QRect square(centre - QPoint(halfSize, halfSize), centre + QPoint(halfSize, halfSize));
    painter.fillRect(square, outline);
    painter.fillRect(square.adjusted(1, 1, -1, -1), fill);
}

void StripPainter::DrawVeil() const
{
    painter.fillRect(strip.adjusted(kPointHalfSize + 1, 0, 0, 0), QColor(0xE0, 0xE0, 0xE0, 128));
}

void StripPainter::DrawGradient() const
{
    const std::span<const CPset> points = curve.GetPoints();
    for (std::size_t index = 0; index < points.size(); ++index) {
        const bool last = index + 1 == points.size();
        const CPset& next = points[last ? index : index + 1];
        const int left = mapping.PointToScreen(points[index]).x();
        const int right = last ? RightOf(strip) : mapping.PointToScreen(next).x();
        QLinearGradient gradient(left, 0, right, 0);
        gradient.setStops({{0, GetBandColour(curve, points[index])}, {1, GetBandColour(curve, next)}});
        if (right > left)
            painter.fillRect(QRect(left, strip.y(), right - left, strip.height()), gradient);
    }
}

void StripPainter::DrawStops() const
{
    painter.fillRect(strip.x(), mapping.PointToScreen(CPset()).y(), strip.width(), 1, GetLineColour(curve, 0));
    DrawPoints(0);
}

}  // namespace Zuverida
