#include "editor/curves/painting/glyphs.h"

#include "editor/base/language.h"
#include "editor/curves/painting/pens.h"
#include "editor/properties/curve_icons.h"
#include "editor/widgets/text_drawing.h"

#include <QIcon>

namespace Zuverida {
namespace {

using enum GraphCommand;

constexpr int kGlyphSize = 14;
constexpr int kIconSize = 16;
constexpr int kNarrowStretch = 83;
constexpr int kCaptionIndent = kIconSize + 3;
constexpr QRgb kInk = 0x303030, kGrey = 0x808080, kRed = 0xFF0000, kFlagRed = 0xBF0000, kUnused = 0xC0C0C0;
constexpr QRgb kKindFrame = 0x707070, kGreyed = 0xD0D0D0;

/// Draws in pixels from the corner of a glyph.
struct Sketch {
    QPainter& painter;
    QPoint corner;

    void Line(const QList<QPointF>& points, QRgb colour = kInk, qreal width = 1) const
    {
        DrawPolyline(painter, QPolygonF(points).translated(corner), QPen(QColor(colour), width));
    }
    void Fill(const QRect& rect, QRgb colour = kInk) const
    {
        painter.fillRect(rect.translated(corner), QColor(colour));
    }
    void Frame(const QRect& rect, QRgb colour = kInk) const { FrameRect(painter, rect.translated(corner), colour); }
    void Knots(std::initializer_list<QPoint> points, QRgb colour = kInk) const
    {
        for (const QPoint point : points)
            Fill({point - QPoint(1, 1), QSize(3, 3)}, colour);
    }
    void Window(const QRect& rect) const
    {
        Fill(rect, 0xFFFFFF);
        Frame(rect);
        Fill({rect.topLeft(), QSize(rect.width(), 2)});
    }
    void Lens() const
    {
        Line({{2.5, 10.5}, {4, 9}}, kInk, 2);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(kInk);
        painter.drawEllipse(QPointF(7.5, 6.5) + corner, 4, 4);
        painter.restore();
    }
};

/// `ink` is that of the collapse glyph.
void DrawViewGlyph(const Sketch& sketch, GraphCommand command, QRgb ink = kInk)
{
    switch (command) {
    case Collapse:
        return sketch.Fill({3, 10, 8, 1}, ink);
    case Maximise:
        return sketch.Window({2, 2, 10, 10});
    case Restore:
        sketch.Window({5, 2, 7, 7});
        return sketch.Window({2, 5, 7, 7});
    case ZoomIn:
        sketch.Fill({7, 4, 1, 5});
        [[fallthrough]];
    case ZoomOut:
        sketch.Fill({5, 6, 5, 1});
        return sketch.Lens();
    case ZoomFit:
        sketch.Line({{6, 5}, {8, 7}});
        return sketch.Lens();
    case PreviousPoint:
        sketch.Line({{3, 7}, {10, 7}});
        return sketch.Line({{6, 4}, {3, 7}, {6, 10}});
    case NextPoint:
        sketch.Line({{3, 7}, {10, 7}});
        return sketch.Line({{7, 4}, {10, 7}, {7, 10}});
    case Stacked:
        sketch.Fill({3, 4, 8, 1});
        return sketch.Fill({3, 9, 8, 1});
    case SideBySide:
        sketch.Fill({4, 2, 1, 10});
        return sketch.Fill({9, 2, 1, 10});
    case Help:
        sketch.Line({{4.5, 4.5}, {5.5, 3}, {7.5, 3}, {8.5, 4.5}, {6.5, 6.5}, {6.5, 8}});
        return sketch.Fill({6, 10, 2, 2});
    default:
        return;
    }
}

/// Red shows how the first selected point is now; grey, that the command has nothing to work on.
void DrawPointGlyph(const Sketch& sketch, GraphCommand command, const CPset* point)
{
    const bool curved = point && !point->sharp;
    const QRgb ink = (command == Curved ? point != nullptr : curved) ? kInk : kGrey;
    if (command == Curved) {
        sketch.Line({{3, 3}, {10, 10}}, point && !curved ? kRed : ink);
        sketch.Line({{3, 3}, {6, 3}, {8.5, 4.5}, {10, 7}, {10, 10}}, curved ? kRed : ink);
        sketch.Knots({{3, 3}, {10, 10}}, ink);
    } else if (command == Connected) {
        sketch.Line({{3, 3}, {10, 10}}, ink);
        sketch.Knots({{3, 3}, {10, 10}}, ink);
        sketch.Fill({6, 6, 2, 2}, curved && point->smooth ? kRed : ink);
    } else {
        sketch.Line({{3, 7}, {10, 7}}, ink);
        sketch.Knots({{3, 7}, {10, 7}}, ink);
    }
}

void DrawRandomGlyph(const Sketch& sketch, GraphCommand command, bool flagged)
{
    const QRgb ink = flagged ? kFlagRed : kInk;
    if (command == RandomCurve) {
        const std::initializer_list<QPoint> corners = {{3, 3}, {10, 3}, {10, 10}, {3, 10}};
        sketch.Frame({3, 3, 8, 8}, ink);
        sketch.Knots(corners, ink);
        // Black points in the red corners.
        if (flagged)
            for (const QPoint corner : corners)
                sketch.Fill({corner, QSize(1, 1)}, 0x000000);
        return;
    }
    sketch.Line({{3, 3}, {10, 3}, {3, 10}, {3, 3}});
    sketch.Knots({{3, 3}, {10, 3}, {3, 10}});
    for (int row = 0; row < 3; ++row)
        sketch.Fill({9 - row, 11 - row, 1 + 2 * row, 1}, ink);
}

void DrawSignMode(const Sketch& sketch, int mode)
{
    if (mode == 0 || mode == 1)
        sketch.Fill({4, 6, 5, 1});
    if (mode == 0)
        sketch.Fill({6, 4, 1, 5});
    if (mode != 0 && mode != 1)
        for (const QRect& stroke : {QRect(4, 4, 5, 1), QRect(6, 2, 1, 5), QRect(4, 9, 5, 1)})
            sketch.Fill(stroke);
}

}  // namespace

void DrawSwatch(QPainter& painter, const QRect& rect, const CParamLib& curve, int lineCount)
{
    if (lineCount < 3) {
        // One colour for the one line that is edited, else the first line's above the second's.
        const unsigned mask = curve.GetEditableCurves();
        if (mask == 1 || mask == 2)
            return painter.fillRect(rect, GetLineColour(curve, mask == 1 ? 0 : 1));
        const int middle = rect.height() / 2 + 1;
        painter.fillRect(rect.adjusted(0, 0, 0, middle - rect.height()), GetLineColour(curve, 0));
        return painter.fillRect(rect.adjusted(0, middle, 0, 0), GetLineColour(curve, 1));
    }
    // A band for each of three lines; one that is not edited is grey and keeps its colour in a corner.
    const int band = rect.height() / 3;
    for (int line = 0; line < 3; ++line) {
        const QRect area(rect.x(), rect.y() + line * band, rect.width(), line < 2 ? band : rect.height() - 2 * band);
        if (curve.IsEditable(line)) {
            painter.fillRect(area, GetLineColour(curve, line));
        } else {
            painter.fillRect(area, QColor(kUnused));
            painter.fillRect(area.x() + 1, area.y() + 1, 3, 3, GetLineColour(curve, line));
        }
    }
}

namespace {

/// Bold for a curve that is shown alone, and smaller where there is too little room.
QFont GetCaptionFont(const CurveGraph& graph, const GraphButton& caption)
{
    const QString text = GetCurveCaption(graph, caption.entry);
    const auto fits = [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(text) <= caption.rect.width() - kCaptionIndent;
    };
    const QFont plain = GetFont(GraphFont::Caption);
    QFont bold = plain;
    bold.setBold(caption.entry == graph.GetCurrentCurve() && graph.GetVisibleCurves().size() == 1);
    QFont narrow = GetFont(GraphFont::Label);
    if (!fits(narrow))
        narrow.setStretch(kNarrowStretch);
    return fits(bold) ? bold : fits(plain) ? plain : narrow;
}

void DrawCaption(QPainter& painter, const CurveGraph& graph, const GraphButton& caption)
{
    const CParamLib& curve = *graph.GetParam(caption.entry);
    if (caption.rect.width() >= kIconSize)
        GetCurveIcon(curve).paint(&painter, {caption.rect.topLeft(), QSize(kIconSize, kIconSize)});
    painter.setFont(GetCaptionFont(graph, caption));
    painter.setPen(caption.entry == graph.GetCurrentCurve() ? QColor(Qt::black) : QColor(0x686868));
    DrawTextFitted(painter, GetCurveCaption(graph, caption.entry), caption.rect.adjusted(kCaptionIndent, 0, 0, 0));
}

}  // namespace

void DrawGlyph(QPainter& painter, GraphCommand command, const QRect& rect, CParamLib& curve, bool flagged)
{
    const Sketch sketch{painter, rect.topLeft()};
    // The kind icon is white in a grey frame.
    if (command == NextSignMode)
        painter.fillRect(rect, Qt::white);
    FrameRect(painter, rect, command == NextSignMode ? QColor(kKindFrame) : QColor(Qt::black));
    switch (command) {
    case SwitchOnOff:
        if (curve.IsEnabled())
            sketch.Line({{2.5, 5}, {4.5, 7.5}, {8, 2.5}}, kInk, 1.4);
        return;
    case GoToPartner: {
        // Down from a curve of a particle's birth to its curve over life, and up from any other.
        const bool down = curve.IsInterval() && curve.GetRandomKind() != RandomKind::SizeOverLife;
        const qreal from = down ? 3 : 7, to = 10 - from;
        sketch.Line({{3, from}, {7, to}});
        return sketch.Line({{4, to}, {7, to}, {7, (from * 3 + to) / 4}});
    }
    case NextSignMode:
        return DrawSignMode(sketch, curve.setting10);
    case Curved:
    case Connected:
    case GraphCommand::ResetHandles:
        return DrawPointGlyph(sketch, command, curve.GetFirstSelected());
    case RandomSettings:
    case RandomCurve:
        return DrawRandomGlyph(sketch, command, flagged);
    default:
        return DrawViewGlyph(sketch, command);
    }
}

QIcon MakeGlyphIcon(GraphCommand command, CParamLib& curve, bool flagged, qreal pixelRatio)
{
    QPixmap pixmap(QSize(kIconSize, kIconSize) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect rect(1, 1, kGlyphSize, kGlyphSize);
    painter.fillRect(rect, Qt::white);
    DrawGlyph(painter, command, rect, curve, flagged);
    painter.end();
    return pixmap;
}

void DrawGreyedGlyph(QPainter& painter, GraphCommand command, const QRect& rect)
{
    FrameRect(painter, rect, QColor(kGreyed));
    DrawViewGlyph({painter, rect.topLeft()}, command, kGreyed);
}

QRect FitCaption(const CurveGraph& graph, const GraphButton& caption)
{
    const int textWidth =
        QFontMetrics(GetCaptionFont(graph, caption)).horizontalAdvance(GetCurveCaption(graph, caption.entry));
    return {caption.rect.topLeft(), caption.rect.size().boundedTo({kCaptionIndent + textWidth, kIconSize})};
}

void DrawButton(QPainter& painter, const CurveGraph& graph, const GraphButton& button, bool flagged)
{
    CParamLib* curve = graph.GetParam(button.entry);
    if (!curve)
        return;
    if (button.command == Help)
        DrawCaption(painter, graph, button);
    else if (button.command == ChooseLines)
        DrawSwatch(painter, button.rect, *curve, graph.GetLineCount(*curve));
    else
        DrawGlyph(painter, button.command, button.rect, *curve, flagged);
}

QString GetCurveCaption(const CurveGraph& graph, int entry)
{
    const std::string title = graph.GetTitle(entry);
    return title.empty() ? GetCurveCaption(*graph.GetParam(entry)) : QString::fromStdString(title);
}

QString GetCurveCaption(const CParamLib& curve)
{
    const char* key = curve.GetDescriptor().caption;
    return GetLanguageManager().HasText(key) ? Text(key) : QString(key);
}

QString GetCommandText(GraphCommand command)
{
    constexpr std::pair<GraphCommand, const char*> kKeys[] = {
        {Collapse, "MD_Collapse"},
        {Restore, "MD_Restore"},
        {Maximise, "MD_Maximise"},
        {Help, "MD_Help"},
        {SwitchOnOff, "MD_OnOff"},
        {GoToPartner, "MD_Partner"},
        {ChooseLines, "MD_Lines"},
        {ZoomFit, "MD_ZoomFit"},
        {ZoomIn, "MD_ZoomIn"},
        {ZoomOut, "MD_ZoomOut"},
        {Curved, "MD_Curved"},
        {Connected, "MD_Connected"},
        {GraphCommand::ResetHandles, "MD_Reset"},
        {PreviousPoint, "MD_Previous"},
        {NextPoint, "MD_Next"},
        {RandomSettings, "MD_Random_Config"},
        {RandomCurve, "MD_Random_Generator"},
        {SideBySide, "MD_Horizontal"},
        {Stacked, "MD_Vertical"},
        {NextSignMode, "MD_Sign"},
    };
    return Text(std::ranges::find(kKeys, command, &std::pair<GraphCommand, const char*>::first)->second);
}

}  // namespace Zuverida
