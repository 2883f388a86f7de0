#include "engine/runtime/state/particle_path.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Zuverida {
namespace {

/// Answers the new head of the chain.
int LinkInFront(int head, const VECTOR3& offset, PathPointPool& points)
{
    const int point = points.Allocate();
    points.GetItem(point) = {offset, kNoPoint, head};
    if (head != kNoPoint)
        points.GetItem(head).previous = point;
    return point;
}

void FreeChain(int head, PathPointPool& points)
{
    for (int point = head; point != kNoPoint; point = points.GetItem(point).next)
        points.Free(point);
}

void Keep(PARTICLE_PATH& path, const VECTOR3& offset, PathPointPool& points)
{
    path.firstKept = LinkInFront(path.firstKept, offset, points);
    if (++path.keptCount <= PARTICLE_PATH::kMostKeptPoints)
        return;
    int oldest = path.firstKept;
    for (path.keptCount = 1; path.keptCount < PARTICLE_PATH::kMostKeptPoints; ++path.keptCount)
        oldest = points.GetItem(oldest).next;
    FreeChain(std::exchange(points.GetItem(oldest).next, kNoPoint), points);
}

/// Answers the offsets that were loaded, or stored from the chain.
std::vector<VECTOR3> TransferChain(Archive& archive, int head, int count, const PathPointPool& points)
{
    std::vector<VECTOR3> offsets;
    for (int point = head; point != kNoPoint; point = points.GetItem(point).next)
        offsets.push_back(points.GetItem(point).offset);
    archive.TransferElements(offsets, count);
    archive.Require(std::ranges::all_of(offsets, &VECTOR3::IsFinite), "damaged trail point");
    return offsets;
}

}  // namespace

void PARTICLE_PATH::PushFront(const VECTOR3& offset, PathPointPool& points)
{
    first = LinkInFront(first, offset, points);
    length += offset.Length();
    if (++count == 1) {
        last = first;
        tailOffset = offset;
    }
}

void PARTICLE_PATH::SetFront(const VECTOR3& offset, PathPointPool& points)
{
    const float oldLength = std::exchange(points.GetItem(first).offset, offset).Length();
    length += offset.Length() - oldLength;
    if (count == 1) {
        // What was cut off the tail stays behind it, though never more than the point is long.
        const float cut = ClampFinite(tailOffset.Length() - oldLength, 0.0f, offset.Length());
        tailOffset = offset + offset.Normalized() * cut;
    }
}

int PARTICLE_PATH::PopFront(PathPointPool& points)
{
    if (count == 0)
        return kNoPoint;

    const int popped = first;
    const VECTOR3 offset = points.GetItem(popped).offset;
    if (count == 1) {
        // Only the chain empties: what the tail last gave up, the builder's mark and the last point's full offset
        // belong to the tail's own bookkeeping.
        first = last = kNoPoint;
        count = 0;
        length = std::max(0.0f, length - offset.Length());
        return popped;
    }
    first = std::exchange(points.GetItem(popped).next, kNoPoint);
    points.GetItem(first).previous = kNoPoint;
    length -= offset.Length();
    --count;
    SetFront(points.GetItem(first).offset + offset, points);
    return popped;
}

int PARTICLE_PATH::PopTail(bool keep, PathPointPool& points)
{
    tailMark = 0;
    if (count == 0)
        return kNoPoint;
    if (keep)
        Keep(*this, tailOffset, points);

    const int popped = last;
    removedOffset = points.GetItem(popped).offset;
    length -= removedOffset.Length();
    last = std::exchange(points.GetItem(popped).previous, kNoPoint);
    if (--count == 0) {
        first = kNoPoint;
        length = 0;
        tailOffset = {};
    } else {
        points.GetItem(last).next = kNoPoint;
        tailOffset = points.GetItem(last).offset;
    }
    return popped;
}

void PARTICLE_PATH::PushTail(const VECTOR3& direction, float distance, PathPointPool& points)
{
    constexpr float kSameWay = 0.99f;
    const VECTOR3 unit = direction.Normalized();
    const VECTOR3 way = keptCount > 0 ? points.GetItem(firstKept).offset.Normalized() : VECTOR3{};
    if (Dot(unit, way) >= kSameWay)
        points.GetItem(firstKept).offset += way * distance;
    else
        Keep(*this, unit * distance, points);
}

bool PARTICLE_PATH::Advance(float& distance, bool keep, PathPointPool& points)
{
    VECTOR3& offset = points.GetItem(last).offset;
    const float available = offset.Length();
    if (available <= distance) {
        points.Free(PopTail(keep, points));
        distance -= available;
        return true;
    }
    offset *= (available - distance) / available;
    length -= std::exchange(distance, 0);
    return false;
}

bool PARTICLE_PATH::CheckLength(const PathPointPool& points) const
{
    constexpr float kTolerance = 0.1f;
    float sum = 0;
    for (int point = first; point != kNoPoint; point = points.GetItem(point).next)
        sum += points.GetItem(point).offset.Length();
    return sum >= length - kTolerance && sum <= length + kTolerance;
}

void PARTICLE_PATH::Release(PathPointPool& points)
{
    FreeChain(std::exchange(firstKept, kNoPoint), points);
    keptCount = 0;
}

void PARTICLE_PATH::ReleasePoints(PathPointPool& points)
{
    FreeChain(first, points);
    Release(points);
    *this = {};
}

void PARTICLE_PATH::Serialize(Archive& archive, PathPointPool& points)
{
    constexpr float kNoWidth = -1;
    if (archive.IsLoading())
        ReleasePoints(points);

    PARTICLE_PATH stored = *this;
    archive.Transfer(stored.count, stored.length, stored.tailMark, stored.removedOffset);
    // Eight words of the strip builder's state, of which one is in use.
    archive.Transfer(stored.previousLength);
    archive.Exchange(std::array<float, 7>{});
    archive.Transfer(stored.keptCount, stored.tailOffset);
    archive.Exchange(kNoWidth);
    archive.Transfer(stored.pullingIn);
    archive.Require(stored.count <= kMostPoints && std::isfinite(stored.length) && stored.tailOffset.IsFinite(),
                    "damaged trail");
    const std::vector<VECTOR3> offsets = TransferChain(archive, first, stored.count, points);
    const std::vector<VECTOR3> keptOffsets = TransferChain(archive, firstKept, stored.keptCount, points);
    if (archive.IsStoring())
        return;

    for (const VECTOR3& offset : offsets | std::views::reverse)
        PushFront(offset, points);
    for (const VECTOR3& offset : keptOffsets | std::views::reverse)
        Keep(*this, offset, points);
    length = stored.length;
    previousLength = stored.previousLength;
    tailMark = stored.tailMark;
    removedOffset = stored.removedOffset;
    tailOffset = stored.tailOffset;
    pullingIn = stored.pullingIn;
}

}  // namespace Zuverida
