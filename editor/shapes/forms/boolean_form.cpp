#include "editor/shapes/forms/boolean_form.h"

#include "engine/curves/keys/bezier_split.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zuverida {
namespace {

constexpr double kZero = 1e-16;

double NonZero(double value)
{
    return value == 0 ? kZero : value;
}

struct Line {
    double a, b, c;
};

Line LineThrough(VECTOR2 p0, VECTOR2 p1)
{
    const double dx = NonZero(static_cast<double>(p1.x) - p0.x);
    const double dy = NonZero(static_cast<double>(p1.y) - p0.y);
    return {1 / dx, -1 / dy, p0.y / dy - p0.x / dx};
}

/// Orders two points along a line: by x, then by y.
bool Before(VECTOR2 a, VECTOR2 b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

FRECT BoxOf(VECTOR2 a, VECTOR2 b, float grow = 0)
{
    return {std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow};
}

/// A copy of the contour whose handles are what is drawn: a straight form has none, and factors are 1.
CContour AsDrawn(const CContour& contour, bool curved)
{
    CContour copy = contour;
    for (CPset& point : copy.points) {
        if (curved) {
            point.inHandle *= point.factor;
            point.outHandle *= point.factor;
        } else {
            point.inHandle = point.outHandle = {};
        }
        point.inHandleZ = point.outHandleZ = 0;
        point.factor = 1;
    }
    return copy;
}

const CPset& NextPoint(const CContour& contour, int index)
{
    return contour.points[(index + 1) % contour.points.size()];
}

VECTOR2 SpotOnSegment(const CContour& contour, int index, float t)
{
    const CPset& point = contour.points[index];
    return point.position + point.Bezier2DPoint(t, NextPoint(contour, index));
}

/// Even-odd test in model units against every contour of a crossing outline.
bool InsideOutline(const CROSS_FORM& outline, VECTOR2 p)
{
    bool inside = false;
    for (const auto& contour : outline.contours)
        for (const CPset& point : contour->shape.points)
            for (int k = 0; k + 1 < std::ssize(point.vertices); ++k) {
                const VECTOR2 a = point.position + point.vertices[k], b = point.position + point.vertices[k + 1];
                if ((a.y <= p.y) == (b.y <= p.y))
                    continue;
                const double x =
                    a.x + (static_cast<double>(p.y) - a.y) * (b.x - a.x) / (static_cast<double>(b.y) - a.y);
                if (x > p.x)
                    inside = !inside;
            }
    return inside;
}

float DistanceToOutline(const CROSS_FORM& outline, VECTOR2 p)
{
    float nearest = std::numeric_limits<float>::max();
    for (const auto& contour : outline.contours)
        for (const CPset& point : contour->shape.points)
            for (int k = 0; k + 1 < std::ssize(point.vertices); ++k)
                nearest = std::min(nearest, PointSegmentDistance(p, point.position + point.vertices[k],
                                                                 point.position + point.vertices[k + 1]));
    return nearest;
}

/// The index of the entry of ordinary point `s`.
int EntryOfPoint(const CROSS_CONTOUR& contour, int s)
{
    int ordinary = -1;
    for (int i = 0; i < std::ssize(contour.entries); ++i)
        if (!contour.entries[i]->partner && ++ordinary == s)
            return i;
    return static_cast<int>(contour.entries.size());
}

/// A crossing goes after the entry of point `s`, among the crossings there in increasing parameter.
CROSS_POINT& InsertCrossing(CROSS_CONTOUR& contour, int s, VECTOR2 at, float parameter, bool overlap)
{
    int index = EntryOfPoint(contour, s) + 1;
    while (index < std::ssize(contour.entries) && contour.entries[index]->partner &&
           contour.entries[index]->parameter < parameter)
        ++index;
    auto entry = std::make_unique<CROSS_POINT>();
    entry->point.position = at;
    entry->owner = &contour;
    entry->parameter = parameter;
    entry->overlap = overlap;
    return **contour.entries.insert(contour.entries.begin() + index, std::move(entry));
}

void AddCrossingPair(CROSS_CONTOUR& a, int s, int i, CROSS_CONTOUR& b, int k, int l, VECTOR2 at, bool overlap)
{
    const float ta = FindSegmentParameter(a.shape, s, i, at);
    const float tb = FindSegmentParameter(b.shape, k, l, at);
    CROSS_POINT& first = InsertCrossing(a, s, at, ta, overlap);
    CROSS_POINT& second = InsertCrossing(b, k, at, tb, overlap);
    first.partner = &second;
    second.partner = &first;
}

struct OverlapEnd {
    VECTOR2 at;
    int s, i, l, k;
    CROSS_CONTOUR* other;
};

void FindCrossings(CROSS_CONTOUR& a, CROSS_FORM& other)
{
    std::optional<OverlapEnd> run;
    const auto closeRun = [&] {
        if (run)
            AddCrossingPair(a, run->s, run->i, *run->other, run->k, run->l, run->at, true);
        run.reset();
    };
    // Crossings are added while the outline is scanned, so the scan reads the untouched shapes.
    for (int s = 0; s < std::ssize(a.shape.points); ++s) {
        const CPset& point = a.shape.points[s];
        for (int i = 0; i + 1 < std::ssize(point.vertices); ++i) {
            const VECTOR2 a0 = point.position + point.vertices[i], a1 = point.position + point.vertices[i + 1];
            const FRECT box = BoxOf(a0, a1, 0.5f);
            bool overlapped = false;
            for (auto& contour : other.contours) {
                for (int k = 0; k < std::ssize(contour->shape.points); ++k) {
                    const CPset& q = contour->shape.points[k];
                    if (q.vertices.empty() ||
                        !Intersects(box, {q.position.x + q.boundsMin.x, q.position.y + q.boundsMin.y,
                                          q.position.x + q.boundsMax.x, q.position.y + q.boundsMax.y}))
                        continue;
                    for (int l = 0; l + 1 < std::ssize(q.vertices); ++l) {
                        const VECTOR2 b0 = q.position + q.vertices[l], b1 = q.position + q.vertices[l + 1];
                        if (!Intersects(box, BoxOf(b0, b1)))
                            continue;
                        VECTOR2 found[2];
                        const int result = IntersectSegmentLines(a0, a1, b0, b1, found);
                        if (result == 2) {
                            if ((found[1] - a0).LengthSquared() < (found[0] - a0).LengthSquared())
                                std::swap(found[0], found[1]);
                            if (!run)
                                AddCrossingPair(a, s, i, *contour, k, l, found[0], true);
                            run = OverlapEnd{found[1], s, i, l, k, contour.get()};
                            overlapped = true;
                        } else if (result == 1) {
                            AddCrossingPair(a, s, i, *contour, k, l, found[0], false);
                        }
                    }
                }
            }
            // A run lasts while the sub-segments of A keep lying on B.
            if (!overlapped)
                closeRun();
        }
    }
    closeRun();
}

/// Where entry `e` lies: the segment it is on and its parameter there, with the end of its stretch.
struct Stretch {
    int segment;
    float from, to;
};

std::vector<Stretch> StretchesOf(const CROSS_CONTOUR& contour)
{
    std::vector<Stretch> stretches;
    const int count = static_cast<int>(contour.entries.size());
    int segment = -1;
    for (int e = 0; e < count; ++e) {
        const CROSS_POINT& entry = *contour.entries[e];
        float from = 0;
        if (entry.partner)
            from = entry.parameter;
        else
            ++segment;
        const CROSS_POINT& next = *contour.entries[(e + 1) % count];
        const float to = next.partner ? next.parameter : 1;
        stretches.push_back({segment, from, to});
    }
    return stretches;
}

/// Marks every entry inside or outside the other form. The flags change at every crossing; one stretch that lies
/// clear of the other outline says where they start, so that points on the other outline decide nothing.
void Classify(CROSS_CONTOUR& contour, const CROSS_FORM& other)
{
    const int count = static_cast<int>(contour.entries.size());
    if (count == 0)
        return;
    const std::vector<Stretch> stretches = StretchesOf(contour);
    int known = -1;
    bool knownInside = false;
    for (int e = 0; e < count && known < 0; ++e) {
        const Stretch& stretch = stretches[e];
        if (stretch.segment < 0 || contour.shape.points[stretch.segment].vertices.empty())
            continue;
        const VECTOR2 middle = SpotOnSegment(contour.shape, stretch.segment, (stretch.from + stretch.to) / 2);
        if (DistanceToOutline(other, middle) > 0.01f) {
            known = e;
            knownInside = InsideOutline(other, middle);
        }
    }
    if (known < 0) {
        known = 0;
        knownInside = InsideOutline(other, contour.entries[0]->point.position);
    }
    // Walking back from the known stretch to entry 0 undoes the crossings passed.
    bool inside = knownInside;
    for (int e = known; e > 0; --e)
        if (contour.entries[e]->partner)
            inside = !inside;
    for (int e = 0; e < count; ++e) {
        CROSS_POINT& entry = *contour.entries[e];
        if (e > 0 && entry.partner)
            inside = !inside;
        entry.inside = inside;
        entry.index = e;
    }
}

/// Splits the curves at the crossings, so that these lie on the curves and the pieces between them reproduce them.
void SplitAtCrossings(CROSS_CONTOUR& contour)
{
    const int count = static_cast<int>(contour.entries.size());
    int e = 0;
    while (e < count) {
        CROSS_POINT& start = *contour.entries[e];
        std::vector<CROSS_POINT*> crossings;
        int next = e + 1;
        while (contour.entries[next % count]->partner && next - e <= count) {
            crossings.push_back(contour.entries[next % count].get());
            ++next;
        }
        if (!crossings.empty()) {
            CROSS_POINT& end = *contour.entries[next % count];
            std::vector<float> positions;
            for (const CROSS_POINT* crossing : crossings)
                positions.push_back(std::clamp(crossing->parameter, 0.0f, 1.0f));
            std::ranges::sort(positions);
            const std::vector<CBezierPoint> keys = InsertBezierKeysAt(start.point, end.point, positions, 1.0f);
            for (int c = 0; c < std::ssize(crossings); ++c)
                crossings[c]->point = keys[c];
        }
        e = next;
    }
}

void AppendPoint(CForm& result, VECTOR2 position, VECTOR2 inHandle)
{
    CPset point(false);
    point.position = position;
    point.inHandle = inHandle;
    result.InsertPoint(point, -1);
}

CPset& LastPoint(CForm& result)
{
    return result.Contours().back().points.back();
}

/// Whether a walk could leave entry `p` along a stretch that is kept and not yet taken, in either direction.
/// At the end of a common stretch the walk changes outlines only then.
bool CanGoOn(const CROSS_POINT& p, bool keep)
{
    const auto& entries = p.owner->entries;
    const int count = static_cast<int>(entries.size());
    const CROSS_POINT& next = *entries[(p.index + 1) % count];
    const CROSS_POINT& before = *entries[(p.index + count - 1) % count];
    return (p.inside == keep && !next.visited) || (before.inside == keep && !before.visited);
}

/// The piece that closes a walk runs from its last entry `q` to a neighbour that is where the walk began; it
/// follows the curve there, in whichever direction that neighbour lies.
bool CloseWalk(CForm& result, const CROSS_POINT& q, bool keep, const CROSS_POINT& start)
{
    const auto& entries = q.owner->entries;
    const int count = static_cast<int>(entries.size());
    const CROSS_POINT& next = *entries[(q.index + 1) % count];
    const CROSS_POINT& before = *entries[(q.index + count - 1) % count];
    const auto isStart = [&](const CROSS_POINT& e) { return &e == &start || &e == start.partner; };
    CContour& made = result.Contours().back();
    if (isStart(next) && q.inside == keep && &next != &q) {
        made.points.back().outHandle = q.point.outHandle;
        made.points.front().inHandle = next.point.inHandle;
        return true;
    }
    if (isStart(before) && before.inside == keep && &before != &q) {
        made.points.back().outHandle = q.point.inHandle;
        made.points.front().inHandle = before.point.outHandle;
        return true;
    }
    return false;
}

/// Answers whether it gave the closing piece, back to `start` or its partner, its handles at both ends.
bool Walk(CForm& result, CROSS_CONTOUR* contour, int index, bool keep, bool keepOther, const CROSS_POINT& start)
{
    bool backwards = false;
    while (true) {
        const int count = static_cast<int>(contour->entries.size());
        CROSS_POINT& q = *contour->entries[index];
        if (!q.visited) {
            q.visited = true;
            AppendPoint(result, q.point.position, backwards ? q.point.outHandle : q.point.inHandle);
            if (CROSS_POINT* p = q.partner) {
                p->visited = true;
                if (!p->overlap || CanGoOn(*p, keepOther)) {
                    // Continue along the other outline.
                    contour = p->owner;
                    index = p->index;
                    std::swap(keep, keepOther);
                    backwards = false;
                    continue;
                }
            }
        }
        int next = (index + 1) % count;
        backwards = q.inside != keep || contour->entries[next]->visited;
        if (backwards) {
            next = (index + count - 1) % count;
            const CROSS_POINT& before = *contour->entries[next];
            if (before.inside != keep || before.visited)
                return CloseWalk(result, q, keep, start);
        }
        LastPoint(result).outHandle = backwards ? q.point.inHandle : q.point.outHandle;
        index = next;
    }
}

void BuildResult(CROSS_FORM& own, CForm& result, bool keep, bool keepOther)
{
    for (auto& contour : own.contours)
        for (int e = 0; e < std::ssize(contour->entries); ++e) {
            CROSS_POINT& entry = *contour->entries[e];
            if (entry.visited || entry.inside != keep || entry.overlap)
                continue;
            result.AddContour();
            const bool closed = Walk(result, contour.get(), e, keep, keepOther, entry);
            CContour& made = result.Contours().back();
            CPset& first = made.points.front();
            if (!closed)
                first.inHandle = first.outHandle == entry.point.inHandle ? entry.point.outHandle : entry.point.inHandle;
            SetContourClosed(made, true, static_cast<int>(made.points.size()) - 1);
            made.UpdateAllSegments(result.IsCurved(), false);
        }
}

void BuildCrossForm(CROSS_FORM& cross, const CForm& form)
{
    for (const CContour& contour : form.Contours()) {
        auto made = std::make_unique<CROSS_CONTOUR>();
        made->shape = AsDrawn(contour, form.IsCurved());
        // An open outline bounds an area as if it were closed.
        if (!made->shape.closed && !made->shape.points.empty()) {
            made->shape.closed = true;
            made->shape.UpdateSegment(static_cast<int>(made->shape.points.size()) - 1, form.IsCurved(), false);
        }
        for (const CPset& point : made->shape.points) {
            auto entry = std::make_unique<CROSS_POINT>();
            entry->point = point;
            entry->owner = made.get();
            made->entries.push_back(std::move(entry));
        }
        cross.contours.push_back(std::move(made));
    }
}

}  // namespace

int IntersectSegmentLines(VECTOR2 p0, VECTOR2 p1, VECTOR2 q0, VECTOR2 q1, VECTOR2 out[2])
{
    const Line p = LineThrough(p0, p1), q = LineThrough(q0, q1);
    const double angle = std::atan((p.a * q.b - p.b * q.a) / (p.a * q.a + p.b * q.b)) * RAD_TO_DEG;
    if (angle <= 0.1) {
        // Both ends of Q on the line of P: the common stretch lies between the two middle ends.
        const auto offLine = [&](VECTOR2 v) { return std::abs(p.a * v.x + p.b * v.y + p.c) / std::hypot(p.a, p.b); };
        if (offLine(q0) <= 0.1 && offLine(q1) <= 0.1) {
            VECTOR2 ends[4] = {p0, p1, q0, q1};
            std::sort(std::begin(ends), std::end(ends), Before);
            const bool pFirst = Before(std::min(p0, p1, Before), std::min(q0, q1, Before));
            const VECTOR2 lastOfFirst = pFirst ? std::max(p0, p1, Before) : std::max(q0, q1, Before);
            const VECTOR2 firstOfSecond = pFirst ? std::min(q0, q1, Before) : std::min(p0, p1, Before);
            // They must share more than one spot.
            if (Before(firstOfSecond, lastOfFirst)) {
                out[0] = ends[1];
                out[1] = ends[2];
                return 2;
            }
        }
    }
    const VECTOR2 n{-(q1.y - q0.y), q1.x - q0.x};
    const double d = -(static_cast<double>(n.x) * q0.x + static_cast<double>(n.y) * q0.y);
    const double side0 = n.x * static_cast<double>(p0.x) + n.y * static_cast<double>(p0.y) + d;
    const double side1 = n.x * static_cast<double>(p1.x) + n.y * static_cast<double>(p1.y) + d;
    const VECTOR2 m{-(p1.y - p0.y), p1.x - p0.x};
    const double e = -(static_cast<double>(m.x) * p0.x + static_cast<double>(m.y) * p0.y);
    const double side2 = m.x * static_cast<double>(q0.x) + m.y * static_cast<double>(q0.y) + e;
    const double side3 = m.x * static_cast<double>(q1.x) + m.y * static_cast<double>(q1.y) + e;
    if (!((side0 < 0 && side1 > 0) || (side0 > 0 && side1 < 0)) ||
        !((side2 < 0 && side3 > 0) || (side2 > 0 && side3 < 0)))
        return 0;
    const double u = side0 / (side0 - side1);
    out[0] = {static_cast<float>(p0.x + u * (p1.x - p0.x)), static_cast<float>(p0.y + u * (p1.y - p0.y))};
    return 1;
}

float FindSegmentParameter(const CContour& contour, int index, int vertex, VECTOR2 target)
{
    const CPset& point = contour.points[index];
    const int n = static_cast<int>(point.vertices.size());
    if (n < 2)
        return 0;
    const CPset& next = NextPoint(contour, index);
    const VECTOR2 v0 = point.position + point.vertices[vertex];
    const VECTOR2 v1 = point.position + point.vertices[std::min(vertex + 1, n - 1)];
    const double f = 1.0 / (n - 1);
    double t0;
    if (std::abs(v1.y - v0.y) < std::abs(v1.x - v0.x))
        t0 = vertex * f + std::abs(target.x - v0.x) * f / NonZero(std::abs(v0.x - v1.x));
    else
        t0 = vertex * f + std::abs(target.y - v0.y) * f / NonZero(std::abs(v0.y - v1.y));
    t0 = std::clamp(t0, 0.0, 1.0);
    const auto distance = [&](double t) {
        return (point.position + point.Bezier2DPoint(static_cast<float>(t), next) - target).Length();
    };

    double best = distance(t0);
    double step = 0.01;
    int direction = 0;
    for (int tries = 0; tries < 5 && direction == 0; ++tries, step /= 2) {
        if (distance(std::min(t0 + step, 1.0)) < best)
            direction = 1;
        else if (distance(std::max(t0 - step, 0.0)) < best)
            direction = -1;
        if (direction != 0)
            break;
    }
    if (direction == 0)
        return static_cast<float>(t0);
    double t = t0;
    // Walks towards the nearest spot, with ever finer steps once a step no longer brings it nearer.
    for (; step > 1e-7; step /= 2) {
        for (const int sign : {direction, -direction}) {
            while (true) {
                const double trial = std::clamp(t + sign * step, 0.0, 1.0);
                const double d = distance(trial);
                if (d >= best || trial == t)
                    break;
                best = d;
                t = trial;
            }
        }
    }
    return static_cast<float>(t);
}

CBooleanForm::CBooleanForm(const CForm& a, const CForm& b)
{
    BuildCrossForm(crossA, a);
    BuildCrossForm(crossB, b);
    for (auto& contour : crossA.contours)
        FindCrossings(*contour, crossB);
    for (auto& contour : crossA.contours)
        Classify(*contour, crossB);
    for (auto& contour : crossB.contours)
        Classify(*contour, crossA);
    for (auto& contour : crossA.contours)
        SplitAtCrossings(*contour);
    for (auto& contour : crossB.contours)
        SplitAtCrossings(*contour);
}

void CBooleanForm::Apply(CForm& result, bool keepA, bool keepB)
{
    result.Clear();
    result.ApplyTransform();
    BuildResult(crossA, result, keepA, keepB);
    BuildResult(crossB, result, keepB, keepA);
    auto& contours = result.Contours();
    std::erase_if(contours, [](const CContour& contour) { return contour.points.empty(); });
    result.MarkBoundsDirty();
}

FormRecord CombineForms(const FormRecord& a, const FormRecord& b, bool keepA, bool keepB)
{
    CForm first, second;
    first.LoadRecord(a);
    second.LoadRecord(b);
    CForm result;
    result.LoadRecord(a);
    CBooleanForm(first, second).Apply(result, keepA, keepB);
    FormRecord record;
    result.StoreRecord(record);
    return record;
}

}  // namespace Zuverida
