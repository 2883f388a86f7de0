#include "editor/curves/graph_valuers.h"

#include "editor/curves/model/axis_labels.h"
#include "editor/curves/model/graph_buttons.h"
#include "editor/curves/painting/pens.h"
#include "editor/curves/painting/strip_painter.h"
#include "editor/curves/range_edit.h"
#include "editor/widgets/valuer.h"

namespace Zuverida {
namespace {

constexpr int kCurrentEntry = -1;
constexpr int kMostLines = 3;
constexpr double kDragStep = 0.1;
constexpr QRgb kRangeUnderline = qRgb(96, 96, 96);

void Show(CValuer& valuer, const ValuerRange& range)
{
    valuer.SetRange(range);
    // A whole number is cut off, and 2.999 would read 2; the label of one from 1000 up shows its integer part.
    const double value = valuer.GetValue();
    const bool rounds = range.kind == ValueKind::Integer && std::abs(value) < 1000;
    valuer.SetDisplayValue(rounds ? std::round(value) : value);
}

/// With no more decimals than the number needs.
ValueKind GetKindFor(float value)
{
    const QString label = FormatValueLabel(value, 0);
    const qsizetype point = label.indexOf('.');
    return point < 0 ? ValueKind::Integer : point + 2 == label.size() ? ValueKind::OneDecimal : ValueKind::TwoDecimals;
}

double GetFirstValue(const CParamLib& curve, int line)
{
    const CPset* point = curve.GetPoint(line, 0);
    return point ? ToShownUnits(curve, point->position).y : 0;
}

void SetFirstValue(CParamLib& curve, int line, float value)
{
    PlacePoint(curve, {line, 0}, ToStoredUnits(curve, {0, value}));
}

}  // namespace

GraphValuers::GraphValuers(QWidget& window, CurveGraph& graph, std::function<void()> onEdited)
    : window(window), graph(graph), onEdited(std::move(onEdited)),
      rangeEdit(new CEditMinMax(graph, window, [this] { this->onEdited(); }))
{
    const Setter setLower = [](CParamLib& curve, float value) { curve.SetOutputRange(value, curve.GetUpperValue()); };
    const Setter setUpper = [](CParamLib& curve, float value) { curve.SetOutputRange(curve.GetLowerValue(), value); };
    const Getter getFactor = [](const CParamLib& curve) { return curve.GetCyclePeriod() * 100; };
    const Setter setFactor = [](CParamLib& curve, float percent) { curve.SetCyclePeriod(percent / 100); };
    for (int entry = 0; entry < graph.GetCurveCount(); ++entry) {
        axes.push_back({Add(kLowerId + entry, entry, &CParamLib::GetLowerValue, setLower),
                        Add(kUpperId + entry, entry, &CParamLib::GetUpperValue, setUpper),
                        Add(kLifeFactorId + entry, entry, getFactor, setFactor)});
        axes.back().lower->onClick = [this, entry] { EditRangeEnd(entry, false); };
        axes.back().upper->onClick = [this, entry] { EditRangeEnd(entry, true); };
        for (CValuer* end : {axes.back().lower, axes.back().upper})
            end->dottedUnderline = QColor(kRangeUnderline);
    }
    for (int line = 0; line < kMostLines; ++line) {
        const Getter get = [line](const CParamLib& curve) { return GetFirstValue(curve, line); };
        const Setter set = [line](CParamLib& curve, float value) { SetFirstValue(curve, line, value); };
        firstPoints.push_back(Add(kFirstPointId + line, kCurrentEntry, get, set));
        firstPoints.back()->setFont(GetFont(GraphFont::Caption));
    }
}

CValuer* GraphValuers::Add(int id, int entry, Getter get, Setter set)
{
    const auto find = [this, entry] { return entry == kCurrentEntry ? graph.GetParam() : graph.GetParam(entry); };
    const ValueBinding binding{[=] { return find() ? get(*find()) : 0; },
                               [=](double value) {
                                   if (CParamLib* curve = find())
                                       set(*curve, static_cast<float>(value));
                               }};
    auto* valuer = new CValuer({}, binding, &window);
    valuer->setFont(GetFont(GraphFont::Label));
    valuer->typedKind = ValueKind::TwoDecimals;
    valuer->setObjectName(QString::number(id));
    valuer->RecordUndoIn(graph.GetDocument());
    valuer->hide();
    QObject::connect(valuer, &CValuer::ValueChanged, &window, [this] { onEdited(); });
    return valuer;
}

void GraphValuers::LayOut()
{
    for (int entry = 0; entry < graph.GetCurveCount(); ++entry) {
        LayOutRange(entry);
        LayOutLifeFactor(entry);
    }
    for (int line = 0; line < kMostLines; ++line)
        LayOutFirstPoint(line);
}

void GraphValuers::EditRangeEnd(int entry, bool upper)
{
    const CValuer* label = upper ? axes[entry].upper : axes[entry].lower;
    if (label->isVisible())
        rangeEdit->Open(entry, upper, label->geometry());
}

void GraphValuers::CancelGestures()
{
    rangeEdit->Abandon();
    for (CValuer* valuer : window.findChildren<CValuer*>())
        valuer->CancelGesture();
}

void GraphValuers::LayOutRange(int entry)
{
    const AxisValuers& axis = axes[entry];
    const CParamLib* curve = graph.GetParam(entry);
    if (graph.GetSizeState() == SizeState::Collapsed || !graph.IsCurveVisible(entry) || !curve->HasOutputRange()) {
        axis.lower->hide();
        axis.upper->hide();
        if (rangeEdit->IsOpen() && rangeEdit->GetEntry() == entry)
            rangeEdit->Commit();
        return;
    }
    const GraphMapping mapping = graph.GetMapping(entry);
    const QRect strip = mapping.GetStripRect();
    // The labels of an empty range are shown even where they fall outside the strip.
    const bool isEmpty = curve->GetLowerValue() == curve->GetUpperValue();
    const auto place = [&](CValuer& valuer, int y, float min, float max) {
        Show(valuer, {GetKindFor(static_cast<float>(valuer.GetValue())), min, max, kDragStep});
        // Clear of the squares of the first keys, as the value grid's labels are.
        valuer.PlaceAt({strip.x() - kPointHalfSize - 2, y}, Qt::AlignRight | Qt::AlignVCenter);
        valuer.setVisible(isEmpty || (y >= strip.y() && y <= BottomOf(strip)));
    };
    const auto [below, above] = GetRangeLabelRows(*curve, mapping);
    place(*axis.lower, below, curve->GetLowerLimit(), curve->GetUpperValue());
    place(*axis.upper, above, curve->GetLowerValue(), curve->GetUpperLimit());
}

void GraphValuers::LayOutLifeFactor(int entry)
{
    CValuer& valuer = *axes[entry].lifeFactor;
    const bool shown = graph.GetSizeState() != SizeState::Collapsed && graph.IsCurveVisible(entry) &&
                       graph.GetParam(entry)->IsLifeCurve();
    if (shown) {
        const QRect strip = graph.GetStripRect(entry);
        Show(valuer, {valuer.GetValue() == 100 ? ValueKind::Integer : ValueKind::OneDecimal, 0.1, 100, kDragStep});
        valuer.PlaceAt({RightOf(strip), BottomOf(strip) + 3}, Qt::AlignHCenter | Qt::AlignTop);
    }
    valuer.setVisible(shown);
}

void GraphValuers::LayOutFirstPoint(int line)
{
    CValuer& valuer = *firstPoints[line];
    const CParamLib* curve = graph.GetParam();
    const bool shown = graph.GetSizeState() == SizeState::Collapsed && curve && line < graph.GetLineCount(*curve);
    if (shown) {
        const float top = ToShownUnits(*curve, GraphGrid(*curve).GetExtent()).y;
        Show(valuer, {ValueKind::TwoDecimals, ToShownUnits(*curve, {0, 0}).y, top, kDragStep});
        valuer.SetTextColour(GetLineColour(*curve, line));
        valuer.setEnabled(curve->GetPointCount(line) == 1 && curve->IsEditable(line) && curve->IsEnabled());
        valuer.PlaceAt(GetFirstPointTab(window.width(), line, graph.GetLineCount(*curve)).topLeft());
    }
    valuer.setVisible(shown);
}

}  // namespace Zuverida
