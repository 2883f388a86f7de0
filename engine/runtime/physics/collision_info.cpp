#include "engine/runtime/physics/collision_info.h"

#include <algorithm>

namespace Zuverida {
namespace {

using Contacts = std::span<const COLLISION_CONTACT>;

constexpr float kSamePlaceDistance = 1;
constexpr float kAngleTolerance = 0.001f;

VECTOR3 EdgeOutward(const VECTOR3& from, const VECTOR3& to, const VECTOR3& opposite)
{
    const VECTOR3 along = (to - from).Normalized();
    const VECTOR3 foot = from + along * Dot(opposite - from, along);
    return (foot - opposite).Normalized();
}

VECTOR3 VertexOutward(const VECTOR3& vertex, const VECTOR3& other1, const VECTOR3& other2)
{
    return -((other1 - vertex).Normalized() + (other2 - vertex).Normalized()).Normalized();
}

/// Directions that cancel out send the particle back the way it came.
VECTOR3 AddDirection(const VECTOR3& direction, const VECTOR3& other, const VECTOR3& displacement)
{
    const VECTOR3 sum = direction + other;
    return (sum.Length() > 0.1f ? sum : -displacement).Normalized();
}

const COLLISION_CONTACT* FlattestSegment(Contacts contacts)
{
    const COLLISION_CONTACT* flattest = nullptr;
    for (const COLLISION_CONTACT& contact : contacts) {
        if (contact.kind == ContactKind::Segment && (!flattest || contact.angle < flattest->angle))
            flattest = &contact;
    }
    return flattest;
}

/// Whether `contact` lies behind `front` as seen along the motion.
bool IsHidden(const COLLISION_CONTACT& contact, const COLLISION_CONTACT& front)
{
    const float between = SegmentAngle(contact.GetSegment(), front.GetSegment());
    return between != 0 && between <= 180 - front.angle &&
           std::abs(front.angle + between - contact.angle) < kAngleTolerance;
}

/// The two segments that the motion meets at the flattest angles decide, the flatter one more.
VECTOR3 LeaveSegments(Contacts contacts, const VECTOR3& displacement)
{
    const COLLISION_CONTACT* front = FlattestSegment(contacts);
    const auto rank = [](const COLLISION_CONTACT* contact) {
        return contact ? contact->angle + (contact->secondSide ? kAngleTolerance : 0) : 360.0f;
    };

    const COLLISION_CONTACT* best = nullptr;
    const COLLISION_CONTACT* second = nullptr;
    for (const COLLISION_CONTACT& contact : contacts) {
        if (contact.kind != ContactKind::Segment || IsHidden(contact, *front))
            continue;
        if (rank(&contact) < rank(best)) {
            second = best;
            best = &contact;
        } else if (rank(&contact) < rank(second)) {
            second = &contact;
        }
    }

    if (!second)
        return best ? best->collisionVector : VECTOR3{};
    const float weight = rank(second) > 0 ? rank(best) / rank(second) : 1;
    return AddDirection(best->collisionVector, second->collisionVector * weight, displacement);
}

VECTOR3 BlendWithSegments(Contacts contacts, const VECTOR3& displacement)
{
    VECTOR3 direction = LeaveSegments(contacts, displacement);
    for (const COLLISION_CONTACT& contact : contacts) {
        if (contact.kind != ContactKind::Segment)
            direction = AddDirection(direction, contact.collisionVector, displacement);
    }
    return direction;
}

VECTOR3 BlendWithTriangles(Contacts contacts, const VECTOR3& displacement)
{
    if (std::ranges::all_of(contacts, IsSteepAngle)) {
        VECTOR3 direction = contacts.front().collisionVector;
        for (const COLLISION_CONTACT& contact : contacts.subspan(1))
            direction = AddDirection(direction, contact.collisionVector, displacement);
        return direction;
    }

    // The normals all face the particle, so neighbours that are wound in opposite ways do not cancel out.
    VECTOR3 normal;
    for (const COLLISION_CONTACT& contact : contacts) {
        if (contact.kind == ContactKind::Triangle)
            normal = AddDirection(normal, contact.normal, displacement);
    }
    VECTOR3 direction = ReflectDirection(displacement, normal);
    for (const COLLISION_CONTACT& contact : contacts) {
        if (contact.kind == ContactKind::Round)
            direction = AddDirection(direction, contact.collisionVector, displacement);
    }
    return direction;
}

void Append(std::vector<COLLISION_CONTACT>& contacts, const COLLISION_CONTACT& contact)
{
    contacts.push_back(contact);
    if (contact.kind == ContactKind::Segment && contact.feature == ContactFeature::Face) {
        contacts.push_back(contact);
        contacts.back().secondSide = true;
    }
}

}  // namespace

VECTOR3 GetTriangleContactNormal(const COLLISION_CONTACT& contact)
{
    const auto& [a, b, c] = contact.points;
    switch (contact.feature) {
    case ContactFeature::EdgeAB:
        return EdgeOutward(a, b, c);
    case ContactFeature::EdgeBC:
        return EdgeOutward(b, c, a);
    case ContactFeature::EdgeAC:
        return EdgeOutward(a, c, b);
    case ContactFeature::VertexA:
        return VertexOutward(a, b, c);
    case ContactFeature::VertexB:
        return VertexOutward(b, a, c);
    case ContactFeature::VertexC:
        return VertexOutward(c, b, a);
    default:
        return contact.normal;
    }
}

bool COLLISION_INFO::Merge(const SurfaceHit& hit, const VECTOR3& displacement)
{
    const float gap = (displacement * timeFraction - displacement * hit.timeFraction).Length();
    if (contacts.empty() || gap > kSamePlaceDistance) {
        if (hit.timeFraction >= timeFraction)
            return false;
        Init();
        Append(contacts, hit.contact);
        collisionVector = hit.contact.collisionVector;
    } else if (hit.contact.kind == ContactKind::Triangle) {
        Append(contacts, hit.contact);
        collisionVector = BlendWithTriangles(contacts, displacement);
    } else {
        Append(contacts, hit.contact);
        collisionVector = BlendWithSegments(contacts, displacement);
        // Ends that meet form a corner, not a loose end.
        for (COLLISION_CONTACT& contact : contacts)
            contact.feature = ContactFeature::Face;
    }

    if (hit.timeFraction <= timeFraction) {
        timeFraction = hit.timeFraction;
        contactPoint = hit.contactPoint;
        resting = resting || hit.resting;
    }
    return true;
}

}  // namespace Zuverida
