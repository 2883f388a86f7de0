#include "editor/curves/model/graph_clip.h"

#include "editor/curves/model/curve_editing.h"
#include "editor/curves/model/graph_grid.h"
#include "engine/base/archive.h"

#include <cmath>

namespace Zuverida {
namespace {

constexpr std::int32_t kFormatKind = 4;
constexpr int kUnmapped = -1;

template <class List>
void TransferSize(Archive& archive, List& list, int most)
{
    const int count = archive.Exchange(static_cast<std::int32_t>(list.size()));
    archive.Require(count >= 0 && count <= most, "bad count of copied points");
    list.resize(count);
}

bool IsSound(const CPset& point)
{
    const auto isFinite = [](VECTOR2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    return isFinite(point.position) && point.position.x >= 0 && point.position.y >= 0 && point.factor > 0 &&
           isFinite(point.inHandle * point.factor) && isFinite(point.outHandle * point.factor);
}

VECTOR2 GetFittingScale(const GRAPH_CLIP& clip, const CParamLib& curve)
{
    const VECTOR2 extent = GraphGrid(curve).GetExtent();
    VECTOR2 largest = extent;
    for (const std::vector<CPset>& points : clip.lines)
        for (const CPset& point : points)
            largest = {std::max(largest.x, point.position.x), std::max(largest.y, point.position.y)};
    return {extent.x / largest.x, curve.IsColorCurve() ? 1 : extent.y / largest.y};
}

/// Each copied line goes to its own number where that is in use, else to the first one that is left.
std::vector<int> MapLines(const GRAPH_CLIP& clip, std::vector<int> free)
{
    std::vector<int> targets(clip.lines.size(), kUnmapped);
    for (int line = 0; line < std::ssize(targets); ++line)
        if (!clip.lines[line].empty() && std::erase(free, line) > 0)
            targets[line] = line;
    auto next = free.begin();
    for (int line = 0; line < std::ssize(targets); ++line)
        if (!clip.lines[line].empty() && targets[line] == kUnmapped && next != free.end())
            targets[line] = *next++;
    return targets;
}

void PasteLine(const std::vector<CPset>& points, CParamLib& curve, int line, VECTOR2 scale, bool merge)
{
    while (!merge && curve.GetPointCount(line) > 1)
        curve.DeletePointOf(line, 1);
    if (points.front().position.x == 0)
        curve.DeletePointOf(line, 0);

    const GraphGrid grid(curve);
    const bool colourStops = curve.GetDescriptor().family.content == CurveContent::Color;
    for (const CPset& point : points) {
        CPset scaled;
        scaled.CopyScaled(point, scale.x, scale.y);
        const VECTOR2 position = grid.Clamp(scaled.position);
        scaled.position = {position.x, colourStops ? point.position.y : position.y};
        scaled.selected = true;
        if (CPset* added = AddPoint(curve, line, position))
            *added = scaled;
    }
}

}  // namespace

GRAPH_CLIP GRAPH_CLIP::FromSelection(const CParamLib& curve, int lineCount, int parameter)
{
    GRAPH_CLIP clip;
    clip.source = parameter;
    clip.lines.resize(lineCount);
    for (const int line : GetEditableLines(curve, lineCount))
        std::ranges::copy_if(curve.GetPoints(line), std::back_inserter(clip.lines[line]), &CPset::selected);
    if (curve.HasOutputRange()) {
        clip.lower = curve.GetLowerValue();
        clip.upper = curve.GetUpperValue();
    }
    return clip;
}

std::optional<GRAPH_CLIP> GRAPH_CLIP::FromBytes(ByteView bytes)
{
    try {
        GRAPH_CLIP clip;
        LoadFromBytes(clip, bytes);
        const auto isSoundLine = [](const auto& points) { return std::ranges::all_of(points, IsSound); };
        if (std::ranges::all_of(clip.lines, isSoundLine) && std::isfinite(clip.upper - clip.lower) &&
            clip.lower <= clip.upper)
            return clip;
        return std::nullopt;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

void GRAPH_CLIP::Serialize(Archive& archive)
{
    archive.Require(archive.Exchange(kFormatKind) == kFormatKind, "not the points of a graph");
    archive.Transfer(source);
    TransferSize(archive, lines, CParamLib::kMaxCurves);
    for (std::vector<CPset>& points : lines) {
        TransferSize(archive, points, CParamLib::kMaxPoints);
        for (CPset& point : points)
            archive.Transfer(point);
    }
    archive.Transfer(lower, upper);
}

void GRAPH_CLIP::PasteInto(CParamLib& curve, int lineCount, int parameter, bool merge) const
{
    const VECTOR2 scale = GetFittingScale(*this, curve);
    const std::vector<int> targets = MapLines(*this, GetEditableLines(curve, lineCount));
    if (merge)
        curve.DeselectAll();
    for (std::size_t line = 0; line < lines.size(); ++line)
        if (targets[line] != kUnmapped)
            PasteLine(lines[line], curve, targets[line], scale, merge);

    if (curve.HasOutputRange() && parameter == source && (lower != 0 || upper != 0)) {
        const auto limit = [&](float end) { return std::clamp(end, curve.GetLowerLimit(), curve.GetUpperLimit()); };
        curve.SetOutputRange(limit(lower), limit(upper));
    }
    curve.UpdateSegments();
}

}  // namespace Zuverida
