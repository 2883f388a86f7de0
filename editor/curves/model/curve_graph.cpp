#include "editor/curves/model/curve_graph.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "engine/base/numbers.h"
#include "engine/model/emitter/emitter_definition.h"

#include <numeric>
#include <tuple>
#include <utility>

namespace Zuverida {

EmissionSource* FindEmissionSource(const CParticlesDoc& document, GraphOwner owner)
{
    if (owner == GraphOwner::Emitter)
        return document.GetSelectedEmitter();
    return document.GetSelectedParticles();
}

CurveGraph::CurveGraph(CParticlesDoc& document, GraphOwner owner, const std::vector<int>& parameters)
    : document(document), owner(owner)
{
    for (const int parameter : parameters)
        entries.emplace_back().parameter = parameter;
}

int CurveGraph::GetLineCount(const CParamLib& curve) const
{
    const CParticlesLib* type = document.GetSelectedParticles();
    return curve.GetDrawnCurveCount(type && type->GetPictureState() != 0 && type->kind != ParticleKind::LegacyBeam);
}

CParticleSystemLib* CurveGraph::GetMarkedEmitter(const CParamLib& curve) const
{
    CParticleSystemLib* emitter = document.GetSelectedEmitter();
    return curve.FollowsEmitterTime(emitter) && !curve.IsColorCurve() ? emitter : nullptr;
}

void CurveGraph::SetCurrentCurve(int entry)
{
    current = entry;
    if (!std::exchange(entries[entry].view.shown, true))
        StoreViews();
}

void CurveGraph::SetConditional(int entry, bool usesOwnEmitter)
{
    entries[entry].conditional = true;
    entries[entry].usesOwnEmitter = usesOwnEmitter;
}

bool CurveGraph::IsCurveAvailable(int entry) const
{
    const GRAPH_CURVE& shown = entries[entry];
    if (!shown.conditional)
        return true;
    if (owner == GraphOwner::Emitter) {
        const CParticleSystemLib* emitter = document.GetSelectedEmitter();
        return emitter && emitter->shapes.GetCurrent().Is3d();
    }
    const CParticlesLib* type = document.GetSelectedParticles();
    if (!type)
        return false;
    // A type emits nothing of its own unless it has child types.
    if (shown.usesOwnEmitter)
        return type->HasChildTypes() && type->shapes.GetCurrent().Is3d();
    return type->IsShape3d();
}

bool CurveGraph::IsCurveVisible(int entry) const
{
    return GetParam(entry) && IsCurveAvailable(entry) &&
           (entry == current || (state == SizeState::Normal && entries[entry].view.shown));
}

std::vector<int> CurveGraph::GetVisibleCurves() const
{
    std::vector<int> visible;
    for (int entry = 0; entry < GetCurveCount(); ++entry)
        if (IsCurveVisible(entry))
            visible.push_back(entry);
    return visible;
}

void CurveGraph::ToggleCurve(int entry)
{
    std::vector<int> others = GetVisibleCurves();
    if (std::erase(others, entry) == 0) {
        SetCurrentCurve(entry);
    } else if (!others.empty()) {
        entries[entry].view.shown = false;
        if (current == entry)
            current = others.front();
    }
    BringCurvesIntoView();
    StoreViews();
}

int CurveGraph::GetRowCount() const
{
    const auto shown = std::ranges::count_if(entries, [](const GRAPH_CURVE& entry) { return entry.view.shown; });
    return IsStacked() ? std::max(static_cast<int>(shown), 1) : 1;
}

void CurveGraph::SetCurveSource(std::function<CParamLib*(int parameter)> newSource)
{
    source = std::move(newSource);
    outdated = true;
}

CParamLib* CurveGraph::Find(int parameter) const
{
    return source ? source(parameter) : FindCurve(document, owner, parameter);
}

std::string CurveGraph::NameSelection() const
{
    const CItem2* item = document.GetSelectedObject();
    const CParticlesLib* type = owner == GraphOwner::Particles ? document.GetSelectedParticles() : nullptr;
    return item ? item->GetFullPath() + (type ? '\n' + std::to_string(type->key) : "") : "";
}

bool CurveGraph::FollowDocument()
{
    bool changed = false;
    for (GRAPH_CURVE& entry : entries) {
        const CParamLib* curve = Find(entry.parameter);
        if (curve && (outdated || entry.descriptor != &curve->GetDescriptor())) {
            entry = {entry.parameter, *curve, &curve->GetDescriptor(), *curve};
            changed = true;
        }
    }
    if (!changed)
        return false;
    outdated = false;
    viewedObject = NameSelection();
    for (int entry = 0; entry < GetCurveCount() && !entries[current].view.shown; ++entry)
        current = entry;
    return true;
}

void CurveGraph::HandOverViews()
{
    const bool sameDocument = document.CanUndo() || document.CanRedo();
    if (sameDocument && viewedObject == NameSelection()) {
        // Only what the user chose: a view that was merely shown, such as one scrolled to bring a point into sight,
        // would change the restored model's bytes.
        for (GRAPH_CURVE& entry : entries)
            entry.view = entry.stored;
        WriteViews();
    }
    DropViews();
}

void CurveGraph::StoreViews()
{
    if (!outdated)
        WriteViews();
}

// The window's size is kept by the pane, and the grid is never changed.
void CurveGraph::WriteViews()
{
    const auto adjustable = [](auto& view) {
        return std::tie(view.valueZoom, view.valueAutoFit, view.markedPointPixel, view.scrollPosition, view.cellScale,
                        view.shown, view.locked, view.modeValue1, view.modeValue2);
    };
    for (GRAPH_CURVE& entry : entries) {
        CParamLib* curve = Find(entry.parameter);
        if (curve && entry.descriptor == &curve->GetDescriptor()) {
            adjustable(*curve) = adjustable(entry.view);
            entry.stored = *curve;
        }
    }
}

void CurveGraph::SetStacked(bool stacked)
{
    for (GRAPH_CURVE& entry : entries)
        entry.view.locked = stacked;
    BringCurvesIntoView();
    StoreViews();
}

// Each later curve takes its share of what the earlier ones have left.
std::vector<int> CurveGraph::GetStripLengths(const std::vector<int>& visible) const
{
    const int gaps = GetSplitGap() * (static_cast<int>(visible.size()) - 1);
    int rest = std::max((IsStacked() ? area.height() : area.width()) - gaps, 0);
    std::vector<int> lengths;
    for (std::size_t next = 1; next < visible.size(); ++next) {
        const CurveView& view = entries[visible[next]].view;
        const float share = ClampFinite(IsStacked() ? view.modeValue2 : view.modeValue1, 0.0f, 1.0f);
        lengths.push_back(TruncateToInt((1 - share) * rest));
        rest -= lengths.back();
    }
    lengths.push_back(rest);
    return lengths;
}

QRect CurveGraph::GetStripRect(int entry) const
{
    const std::vector<int> visible = GetVisibleCurves();
    const int rank = static_cast<int>(std::ranges::find(visible, entry) - visible.begin());
    if (rank == std::ssize(visible))
        return {};
    const std::vector<int> lengths = GetStripLengths(visible);
    const int offset = std::accumulate(lengths.begin(), lengths.begin() + rank, GetSplitGap() * rank);
    return IsStacked() ? QRect(area.x(), area.y() + offset, area.width(), lengths[rank])
                       : QRect(area.x() + offset, area.y(), lengths[rank], area.height());
}

QRect CurveGraph::GetSeparatorRect(int entry) const
{
    if (!IsCurveVisible(entry) || GetVisibleCurves().front() == entry)
        return {};
    const QRect strip = GetStripRect(entry);
    const int gap = GetSplitGap();
    return IsStacked() ? QRect(strip.x(), strip.y() - gap, strip.width(), gap)
                       : QRect(strip.x() - gap, strip.y(), gap, strip.height());
}

void CurveGraph::SetSeparatorPosition(int entry, int pixel)
{
    const QRect separator = GetSeparatorRect(entry);
    if (separator.isEmpty())
        return;
    const std::vector<int> visible = GetVisibleCurves();
    std::vector<int> lengths = GetStripLengths(visible);
    const auto behind = lengths.begin() + (std::ranges::find(visible, entry) - visible.begin());
    const int shift = std::clamp(pixel - (IsStacked() ? separator.y() : separator.x()), -behind[-1], *behind);
    behind[-1] += shift;
    *behind -= shift;

    int rest = std::accumulate(lengths.begin(), lengths.end(), 0);
    for (std::size_t next = 1; next < visible.size() && rest > 0; ++next) {
        CurveView& view = entries[visible[next]].view;
        // Half a pixel more, which truncating takes off again.
        // The side-by-side share always follows; a stacked drag sets the stacked share too.
        view.modeValue1 = std::max(1 - (lengths[next - 1] + 0.5f) / rest, 0.0f);
        if (IsStacked())
            view.modeValue2 = view.modeValue1;
        rest -= lengths[next - 1];
    }
    StoreViews();
}

GraphMapping CurveGraph::GetMapping(int entry) const
{
    return {*GetParam(entry), entries[entry].view, GetStripRect(entry), state};
}

GraphHit CurveGraph::HitTestGraph(QPoint pixel) const
{
    if (state == SizeState::Collapsed)
        return {};
    for (const int entry : GetVisibleCurves()) {
        const CParamLib& curve = *GetParam(entry);
        GraphHit hit = HitTestCurve(curve, GetLineCount(curve), GetMapping(entry), pixel);
        hit.entry = entry;
        if (hit.kind == HitKind::Plot)
            hit.kind = HitTestMarkers(entry, pixel);
        else if (hit.kind == HitKind::Nothing && GetSeparatorRect(entry).contains(pixel))
            hit.kind = HitKind::Separator;
        if (hit.kind != HitKind::Nothing)
            return hit;
    }
    return {};
}

HitKind CurveGraph::HitTestMarkers(int entry, QPoint pixel) const
{
    const CParticleSystemLib* emitter = GetMarkedEmitter(*GetParam(entry));
    if (!emitter || GetEditorOptions().lockIntervals)
        return HitKind::Plot;
    const auto isNear = [&, mapping = GetMapping(entry)](float time) {
        return std::abs(mapping.ValueToScreen({time, 0}).x() - pixel.x()) <= kPointHalfSize;
    };
    return isNear(emitter->interval1)   ? HitKind::FirstMarker
           : isNear(emitter->interval2) ? HitKind::SecondMarker
                                        : HitKind::Plot;
}

void CurveGraph::ChangeView(const std::function<CurveView(const GraphMapping&)>& change)
{
    if (!GetParam())
        return;
    entries[current].view = change(GetMapping());
    StoreViews();
}

void CurveGraph::ScrollValues(int pixels)
{
    ChangeView([&](const GraphMapping& mapping) { return mapping.ScrollValues(pixels); });
}

void CurveGraph::ScrollVisibleValues(int pixels)
{
    for (const int entry : GetVisibleCurves())
        if (GetParam(entry))
            entries[entry].view = GetMapping(entry).ScrollValues(pixels);
    StoreViews();
}

void CurveGraph::ZoomValues(float factor)
{
    ChangeView([&](const GraphMapping& mapping) { return mapping.ZoomValues(factor); });
}

void CurveGraph::FitView()
{
    ChangeView(&GraphMapping::FitView);
}

void CurveGraph::Reveal(VECTOR2 position)
{
    if (GetParam() && !GetMapping().IsPointInStrip(position))
        ChangeView([&](const GraphMapping& mapping) { return mapping.CenterOn(position.y); });
}

void CurveGraph::BringCurvesIntoView()
{
    if (state == SizeState::Collapsed)
        return;
    for (const int entry : GetVisibleCurves()) {
        CParamLib& curve = *GetParam(entry);
        const GraphMapping mapping = GetMapping(entry);
        const CPset* target = curve.GetFirstSelected();
        bool inSight = false;
        for (const int line : GetEditableLines(curve, GetLineCount(curve))) {
            for (const CPset& point : curve.GetPoints(line)) {
                inSight = inSight || mapping.IsPointInStrip(point.position);
                target = target ? target : &point;
            }
        }
        if (target && !inSight)
            entries[entry].view = mapping.CenterOn(target->position.y);
    }
}

}  // namespace Zuverida
