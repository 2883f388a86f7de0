#pragma once

#include "engine/runtime/physics/collision_geometry.h"

#include <array>
#include <vector>

namespace Zuverida {

enum class ContactKind { Round, Segment, Triangle };

/// The part of an element that a contact lies at.
enum class ContactFeature { Face, EdgeAB, EdgeBC, EdgeAC, VertexA, VertexB, VertexC, SegmentEnd };

/// One element that a particle touches.
struct COLLISION_CONTACT {
    ContactKind kind = ContactKind::Round;
    /// The two ends of a segment or the corners of a triangle, in world coordinates.
    std::array<VECTOR3, 3> points{};
    /// The element's unit normal on the side that the particle comes from.
    VECTOR3 normal;
    /// Degrees between the motion and the element; above 90 the particle meets its rim from outside.
    float angle = 0;
    ContactFeature feature = ContactFeature::Face;
    /// A segment that is hit away from its ends counts twice, as two halves; this marks the second.
    bool secondSide = false;
    /// The unit direction in which the particle would leave this element alone.
    VECTOR3 collisionVector;

    LineSegment GetSegment() const { return {points[0], points[1]}; }
};

/// Whether the particle runs into an end, an edge or a corner from outside, so that the face should not reflect it.
constexpr bool IsSteepAngle(const COLLISION_CONTACT& contact)
{
    return contact.feature != ContactFeature::Face && contact.angle > 90;
}

/// For a triangle contact: the unit vector that points out of the triangle across the edge or corner that was
/// touched, or the normal of its face.
VECTOR3 GetTriangleContactNormal(const COLLISION_CONTACT& contact);

/// Where and how a motion touches one element.
struct SurfaceHit {
    VECTOR3 contactPoint;
    float timeFraction = 0;
    bool resting = false;
    COLLISION_CONTACT contact;
};

/// The earliest collision of one motion, gathered over any number of obstacles.
///
/// Call `Init` before each motion. The record is meant to be reused: once it has grown, tests allocate nothing.
struct COLLISION_INFO {
    static constexpr float kNoContact = 32000;

    /// Where the particle's centre is when it touches.
    VECTOR3 contactPoint;
    /// The unit direction in which it leaves.
    VECTOR3 collisionVector;
    /// How much of the motion passes before the contact, 0 to 1.
    float timeFraction = kNoContact;
    /// The particle was touching already, and the vector slides it away.
    bool resting = false;
    /// Everything that is touched at that place.
    std::vector<COLLISION_CONTACT> contacts;
    /// Working room for the shapes that have a grid.
    std::vector<int> candidates;

    void Init()
    {
        timeFraction = kNoContact;
        resting = false;
        contacts.clear();
    }

    /// Keeps the earlier of `hit` and what is held; within one unit of each other, the two are blended.
    /// Returns whether the record changed.
    bool Merge(const SurfaceHit& hit, const VECTOR3& displacement);
};

}  // namespace Zuverida
