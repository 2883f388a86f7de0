#include "editor/shapes/forms/form.h"

#include "editor/shapes/forms/combination_masks.h"

#include "engine/curves/keys/bezier_split.h"

#include <limits>

namespace Zuverida {
namespace {

struct Match {
    double cost = std::numeric_limits<double>::infinity();
    std::vector<int> chosen;
    int start = 0;
    bool backwards = false;
};

/// Goes through b's chosen positions in order, pairing them with a's points from each start in turn.
void MatchCost(int n, const std::vector<int>& chosen, const std::vector<std::vector<double>>& distances, bool backwards,
               Match& best)
{
    for (int start = 0; start < n; ++start) {
        double total = 0;
        int c = start;
        for (const int j : chosen) {
            total += distances[c][j];
            c = backwards ? (c + n - 1) % n : (c + 1) % n;
        }
        if (total < best.cost) {
            best.cost = total;
            best.chosen = chosen;
            best.start = start;
            best.backwards = backwards;
        }
    }
}

CPset Blend(const CPset& own, const CBezierPoint& target, float t)
{
    CPset point = own;
    point.position += (target.position - own.position) * t;
    point.inHandle += (target.inHandle - own.inHandle) * t;
    point.outHandle += (target.outHandle - own.outHandle) * t;
    return point;
}

/// The handles of a copy stand as drawn, without a factor.
CPset Plain(const CPset& source)
{
    CPset point(false);
    point.position = source.position;
    point.inHandle = source.inHandle * source.factor;
    point.outHandle = source.outHandle * source.factor;
    point.selected = source.selected;
    point.smooth = false;
    point.sharp = false;
    return point;
}

}  // namespace

void MorphContour(CContour& out, const CContour& first, const CContour& second, float t, bool)
{
    out.points.clear();
    const CContour* a = &first;
    const CContour* b = &second;
    if (b->points.size() < a->points.size()) {
        std::swap(a, b);
        t = 1 - t;
    }
    const int n = static_cast<int>(a->points.size());
    const int m = static_cast<int>(b->points.size());
    if (n == 0) {
        // Nothing to blend from: the outline that has points stands as it is.
        for (const CPset& point : b->points)
            out.points.push_back(Plain(point));
        out.closed = true;
        out.UpdateAllSegments(true, false);
        return;
    }

    std::vector<std::vector<double>> distances(n, std::vector<double>(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            distances[i][j] = (a->points[i].position - b->points[j].position).Length();

    Match best;
    // Every choice, not the passes' shorter list, which can miss the match that keeps the shape (a rectangle keyed
    // into itself with two points added would twist on the way).
    CVariant& variants = CVariant::GetInstance();
    variants.EnumerateEvery(m, n);
    std::vector<int> chosen;
    for (int v = 0; v < variants.GetCount(); ++v) {
        const std::uint8_t* mask = variants.GetAt(v);
        chosen.clear();
        for (int j = 0; j < m; ++j)
            if (mask[j] != 0)
                chosen.push_back(j);
        MatchCost(n, chosen, distances, false, best);
        MatchCost(n, chosen, distances, true, best);
    }

    // a's points in the order of travel, so that chosen position i takes work[(start + i) % n].
    std::vector<CPset> work;
    for (const CPset& point : a->points)
        work.push_back(Plain(point));
    int start = best.start;
    if (best.backwards) {
        CContour turned;
        turned.points = std::move(work);
        start = ReverseContour(turned, start);
        work = std::move(turned.points);
    }

    // Each run of unchosen positions between two chosen ones gets points split evenly from a's segment there.
    std::vector<CPset> result(m);
    for (int i = 0; i < n; ++i) {
        const int from = best.chosen[i];
        const int to = best.chosen[(i + 1) % n];
        const int gap = ((to - from - 1) % m + m) % m;
        CPset& left = work[(start + i) % n];
        CPset& right = work[(start + i + 1) % n];
        const std::vector<CBezierPoint> inserted =
            gap > 0 ? InsertBezierKeysEvenly(left, right, gap, 1.0f) : std::vector<CBezierPoint>{};
        for (int k = 0; k < gap; ++k) {
            CPset point(false);
            static_cast<CBezierPoint&>(point) = inserted[k];
            point.smooth = false;
            point.sharp = false;
            result[(from + 1 + k) % m] = point;
        }
    }
    for (int i = 0; i < n; ++i) {
        const CPset& own = work[(start + i) % n];
        CPset& slot = result[best.chosen[i]];
        // The split shortened the handles that face the new points; keep those.
        slot.position = own.position;
        slot.inHandle = own.inHandle;
        slot.outHandle = own.outHandle;
        slot.selected = own.selected;
    }
    for (int k = 0; k < m; ++k)
        out.points.push_back(Blend(result[k], b->points[k], t));
    for (int k = 0; k < m; ++k) {
        // b's handles count with its factor.
        const CPset& target = b->points[k];
        out.points[k].inHandle = result[k].inHandle + (target.inHandle * target.factor - result[k].inHandle) * t;
        out.points[k].outHandle = result[k].outHandle + (target.outHandle * target.factor - result[k].outHandle) * t;
    }
    out.closed = true;
    out.UpdateAllSegments(true, false);
}

void CForm::Morph(const CForm& a, const CForm& b, float t)
{
    Clear();
    SetCurveFlag(true);
    CContour& contour = AddContour();
    static const CContour kNone;
    const CContour& from = a.GetContourCount() > 0 ? a.Contours().front() : kNone;
    const CContour& to = b.GetContourCount() > 0 ? b.Contours().front() : kNone;
    MorphContour(contour, from, to, t, false);
    boundsDirty = true;
}

}  // namespace Zuverida
