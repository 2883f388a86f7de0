#include "engine/runtime/physics/element_collision.h"

#include <algorithm>
#include <limits>

namespace Zuverida {
namespace {

constexpr int kMaxHalvings = 27;
constexpr float kNoCutOff = std::numeric_limits<float>::infinity();
/// How far a sliding particle is steered away from the surface.
constexpr float kSlideLift = 0.2f;

/// Narrows down where between the start and `touching` the particle stops being clear, and answers the last
/// fraction known to be. Nothing when the motion is too long to settle that.
template <class IsClear>
std::optional<float> LastClearFraction(const LineSegment& motion, float touching, bool is3d, IsClear isClear)
{
    float clear = 0;
    for (int halving = 0; halving < kMaxHalvings; ++halving) {
        const float middle = clear + (touching - clear) * 0.5f;
        (isClear(motion.At(middle)) ? clear : touching) = middle;
        if (PointDistance2(motion.At(clear), motion.At(touching), is3d) < kContactPrecision2)
            return clear;
    }
    return std::nullopt;
}

/// For a motion that does not cross the element: a fraction of it at which the particle brushes it all the same.
template <class Element>
std::optional<float> FindGraze(const Element& element, const LineSegment& motion, float radius2)
{
    const std::optional<NearestPoint> fromEnds[] = {element.NearestOnElement(motion.end, radius2),
                                                    element.NearestOnElement(motion.start, radius2)};
    for (const std::optional<NearestPoint>& nearest : fromEnds) {
        if (nearest && nearest->distance2 <= radius2)
            return NearestOnSegment(nearest->point, motion, Element::kIs3d).fraction;
    }
    for (const std::optional<NearestPoint>& nearest : fromEnds) {
        if (!nearest)
            continue;
        if (const NearestPoint passing = NearestOnSegment(nearest->point, motion, Element::kIs3d);
            passing.distance2 <= radius2)
            return passing.fraction;
    }
    return std::nullopt;
}

template <class Element>
float Distance2(const Element& element, const VECTOR3& point)
{
    return element.NearestOnElement(point, kNoCutOff)->distance2;
}

template <class Element>
COLLISION_CONTACT DescribeContact(const Element& element, const LineSegment& motion, const VECTOR3& centre,
                                  float radius2)
{
    COLLISION_CONTACT contact;
    contact.kind = Element::kContactKind;
    std::ranges::copy(element.points, contact.points.begin());
    // A little more than the radius, as the contact point stops short of the surface.
    const float reach2 = radius2 * 0.03f + (radius2 + 3);
    contact.feature = element.FindFeature(centre, reach2);
    contact.angle = element.ContactAngle(motion, contact.feature);
    contact.normal = element.FacingNormal(motion);
    if (contact.normal == VECTOR3{})
        contact.normal =
            InDimension(centre - element.NearestOnElement(centre, kNoCutOff)->point, Element::kIs3d).Normalized();
    return contact;
}

template <class Element>
std::optional<SurfaceHit> SweepAgainstElement(const Element& element, ParticleSweep& sweep)
{
    const std::optional<float> crossing = element.IntersectMotion(sweep.motion);
    const LineSegment& motion = sweep.motion;
    const float radius2 = sweep.radius * sweep.radius;
    const std::optional<float> touching = crossing ? crossing : FindGraze(element, motion, radius2);
    if (!touching)
        return std::nullopt;

    const std::optional<float> fraction = LastClearFraction(
        motion, *touching, Element::kIs3d, [&](const VECTOR3& centre) { return Distance2(element, centre) > radius2; });
    if (!fraction)
        return std::nullopt;

    const VECTOR3 direction = motion.Delta().Normalized();
    const bool leaving =
        *fraction == 0 && !crossing && Distance2(element, motion.start) < Distance2(element, motion.start + direction);
    if (leaving && !sweep.slide)
        return std::nullopt;

    const VECTOR3 centre = motion.At(*fraction);
    COLLISION_CONTACT contact = DescribeContact(element, motion, centre, radius2);
    contact.collisionVector = leaving ? (direction + contact.normal * kSlideLift).Normalized()
                                      : ReflectDirection(motion.Delta(), contact.normal);
    return SurfaceHit{centre, *fraction, leaving, contact};
}

}  // namespace

std::optional<SurfaceHit> SweepAgainst(const SegmentElement& segment, ParticleSweep& sweep)
{
    return SweepAgainstElement(segment, sweep);
}

std::optional<SurfaceHit> SweepAgainst(const TriangleElement& triangle, ParticleSweep& sweep)
{
    return SweepAgainstElement(triangle, sweep);
}

std::optional<SurfaceHit> SweepAgainstRound(const VECTOR3& centre, float radius, bool is3d, const ParticleSweep& sweep)
{
    const LineSegment& motion = sweep.motion;
    const bool outside = radius <= std::sqrt(PointDistance2(centre, motion.start, is3d));
    // From a point to the rim; negative beyond it, as seen from the start.
    const auto clearance = [&](const VECTOR3& point) {
        const float distance = std::sqrt(PointDistance2(centre, point, is3d));
        return outside ? distance - radius : radius - distance;
    };

    const bool crossing = clearance(motion.end) <= 0;
    float touching = 1;
    if (!crossing && outside) {
        const NearestPoint passing = NearestOnSegment(centre, motion, is3d);
        if (clearance(passing.point) > sweep.radius)
            return std::nullopt;
        touching = passing.fraction;
    } else if (!crossing && std::min(clearance(motion.start), clearance(motion.end)) > sweep.radius) {
        return std::nullopt;
    }

    const std::optional<float> fraction = LastClearFraction(
        motion, touching, is3d, [&](const VECTOR3& point) { return clearance(point) > sweep.radius; });
    if (!fraction)
        return std::nullopt;
    if (*fraction == 0 && !crossing && clearance(motion.At(0.1f)) > clearance(motion.start))
        return std::nullopt;

    SurfaceHit hit{motion.At(*fraction), *fraction};
    const VECTOR3 outward = InDimension(hit.contactPoint - centre, is3d).Normalized();
    hit.contact.normal = outside ? outward : -outward;
    hit.contact.collisionVector = ReflectDirection(motion.Delta(), hit.contact.normal);
    return hit;
}

}  // namespace Zuverida
