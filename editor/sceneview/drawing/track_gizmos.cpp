#include "editor/sceneview/drawing/track_gizmos.h"

#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"
#include "engine/tracks/track_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kCircleSegments = 48;
/// Lines across each face of a box, and across a plane.
constexpr int kFaceLines = 4;
constexpr float kAnchorHalf = 13;

/// Where a gizmo's own axes lie in the scene.
struct Placement {
    VECTOR3 position;
    VECTOR3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

    Placement(const VECTOR3& at, const QUATERNION& rotation)
        : position(at), x(TransformByQuaternion(rotation, {1, 0, 0})), y(TransformByQuaternion(rotation, {0, 1, 0})),
          z(TransformByQuaternion(rotation, {0, 0, 1}))
    {
    }
    Placement(const VECTOR3& at, const VECTOR3& xAxis, const VECTOR3& yAxis, const VECTOR3& zAxis)
        : position(at), x(xAxis), y(yAxis), z(zAxis)
    {
    }

    VECTOR3 operator()(const VECTOR3& local) const { return position + x * local.x + y * local.y + z * local.z; }
};

/// A camera looks from its position at its anchor, turned about that line by its angle, as the engine aims it: its
/// line of sight is its z axis and its up the y axis. Without a line to look along it keeps the view's axes.
Placement AimCamera(const TRACK_STATE& state)
{
    const VECTOR3 position = state.position.ToVector3();
    const VECTOR3 sight = (state.anchor - state.position).ToVector3().Normalized();
    if (sight.Length() == 0)
        return {position, QUATERNION{}};
    const VECTOR3 up =
        TransformByQuaternion(QuaternionFromAxisAngle(sight, static_cast<float>(state.angle)), {0, 1, 0});
    VECTOR3 x = Cross(up, sight).Normalized();
    if (x.Length() == 0)
        // Looking straight up or down, where the engine's up vector runs along the line of sight.
        x = Cross({0, 0, 1}, sight).Normalized();
    return {position, x, Cross(sight, x), sight};
}

void AddLoop(LineList& lines, const Placement& place, const std::vector<VECTOR3>& points, Gpu::Argb colour)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        lines.Add(place(points[i]), place(points[(i + 1) % points.size()]), colour);
}

/// A box about `centre` with the half sizes `half`; with `across`, lines over its faces too.
void AddBox(LineList& lines, const Placement& place, const VECTOR3& centre, const VECTOR3& half, Gpu::Argb colour,
            int across = 0)
{
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        if (across == 0) {
            // The four edges along `axis`.
            for (const VECTOR2& corner : {VECTOR2{-1, -1}, VECTOR2{1, -1}, VECTOR2{1, 1}, VECTOR2{-1, 1}}) {
                VECTOR3 a = centre;
                a[u] += corner.x * half[u];
                a[v] += corner.y * half[v];
                VECTOR3 b = a;
                a[axis] -= half[axis];
                b[axis] += half[axis];
                lines.Add(place(a), place(b), colour);
            }
            continue;
        }
        // Lines along `axis` at the corners of the other two, and (with `across`) spread over the faces.
        for (int side = 0; side < 2; ++side)
            for (int step = 0; step <= across; ++step) {
                const float at = -1 + 2.0f * static_cast<float>(step) / static_cast<float>(across);
                for (int other = 0; other < 2; ++other) {
                    VECTOR3 a = centre, b = centre;
                    a[axis] -= half[axis];
                    b[axis] += half[axis];
                    const float sideSign = side == 0 ? -1.0f : 1.0f;
                    const int fixed = other == 0 ? u : v, spread = other == 0 ? v : u;
                    a[fixed] += sideSign * half[fixed];
                    b[fixed] += sideSign * half[fixed];
                    a[spread] += at * half[spread];
                    b[spread] += at * half[spread];
                    lines.Add(place(a), place(b), colour);
                }
            }
    }
}

void AddCircle(LineList& lines, const Placement& place, const VECTOR3& u, const VECTOR3& v, Gpu::Argb colour)
{
    std::vector<VECTOR3> points;
    for (int segment = 0; segment < kCircleSegments; ++segment) {
        const float angle = TWO_PI * static_cast<float>(segment) / kCircleSegments;
        points.push_back(u * std::cos(angle) + v * std::sin(angle));
    }
    AddLoop(lines, place, points, colour);
}

void AddObstacle(LineList& lines, const CTrackObstacle& track, const Placement& place)
{
    const TRACK_STATE& state = track.state;
    const VECTOR3 half{static_cast<float>(state.scale.x / 2), static_cast<float>(state.scale.y / 2),
                       static_cast<float>(state.scale.z / 2)};
    const int code = track.shape ? track.shape->GetShapeCode() : 2;
    // Only in space do lines across its surfaces show how it lies.
    const int across = track.Is3d() ? kFaceLines : 0;
    if (code == 0) {
        const float r = half.x;
        AddCircle(lines, place, {r, 0, 0}, {0, r, 0}, kGizmoColour);
        AddCircle(lines, place, {r, 0, 0}, {0, 0, r}, kGizmoColour);
        AddCircle(lines, place, {0, r, 0}, {0, 0, r}, kGizmoColour);
    } else if (code == 2) {
        AddBox(lines, place, {}, half, kGizmoColour, across);
    } else {
        // A flat shape: its width and height, crossed by lines in space.
        const int steps = std::max(across, 1);
        for (int step = 0; step <= steps; ++step) {
            const float at = -1 + 2.0f * static_cast<float>(step) / static_cast<float>(steps);
            lines.Add(place({at * half.x, -half.y, 0}), place({at * half.x, half.y, 0}), kGizmoColour);
            lines.Add(place({-half.x, at * half.y, 0}), place({half.x, at * half.y, 0}), kGizmoColour);
        }
    }
}

/// An arrow of seven points along y, flat in x; in space a second one in z. Its length is the scale's x.
void AddWind(LineList& lines, const CTrack& track, const Placement& place)
{
    const float l = static_cast<float>(track.state.scale.x / 2), w = 2 * l / 3;
    const std::array<VECTOR2, 7> arrow = {
        {{l, 0}, {l / 3, w / 2}, {l / 3, w / 10}, {-l, w / 5}, {-l, -w / 5}, {l / 3, -w / 10}, {l / 3, -w / 2}}};
    std::vector<VECTOR3> flat, upright;
    for (const VECTOR2& p : arrow) {
        flat.push_back({p.y, p.x, 0});
        upright.push_back({0, p.x, p.y});
    }
    AddLoop(lines, place, flat, kGizmoColour);
    if (track.Is3d())
        AddLoop(lines, place, upright, kGizmoColour);
}

/// A body of 40 x 30 x 20 with a lens in front of it and the line of sight along z.
void AddCamera(LineList& lines, const Placement& place)
{
    AddBox(lines, place, {}, {20, 15, 10}, kCameraBodyColour);
    AddBox(lines, place, {0, 0, 15}, {7.5f, 7.5f, 5}, kCameraLensColour);
    lines.Add(place({0, 0, 20}), place({0, 0, 40}), kCameraSightColour);
    for (const VECTOR2& corner : {VECTOR2{-1, -1}, VECTOR2{1, -1}, VECTOR2{1, 1}, VECTOR2{-1, 1}})
        lines.Add(place({corner.x * 5, corner.y * 5, 20}), place({corner.x * 10, corner.y * 10, 30}),
                  kCameraSightColour);
}

void AddAnchorMark(LineList& lines, const VECTOR3& anchor)
{
    const Placement place{anchor, QUATERNION{}};
    constexpr float h = kAnchorHalf;
    for (const VECTOR3& corner : {VECTOR3{h, h, h}, VECTOR3{-h, h, h}, VECTOR3{h, -h, h}, VECTOR3{h, h, -h}})
        lines.Add(place(corner), place(-corner), kAnchorMarkColour);
    lines.Add(place({0, -h * 1.3f, 0}), place({0, h * 1.3f, 0}), kAnchorMarkColour);
}

}  // namespace

void AddTrackGizmos(LineList& lines, CTimeline& timeline, const TrackViewing& viewing)
{
    // While tracks are selected in the track list, only those show their objects.
    const bool listState = std::ranges::any_of(timeline.GetTracks(), &CTrack::selected);
    for (CTrack* track : timeline.GetTracks()) {
        const TrackType type = track->GetType();
        if (!track->enabled || track->selected != listState ||
            (type != TrackType::Obstacle && type != TrackType::Wind && type != TrackType::Camera))
            continue;
        // A camera that the scene looks through, or has no place in it, shows no body.
        if (type == TrackType::Camera && track->IsSeenFromWithin(viewing))
            continue;
        const TRACK_STATE& state = track->Evaluate(timeline.GetFrame(&track->GetTransform().position));
        // A flat track turns about the axis out of the screen. In space the engine turns an obstacle's surfaces and a
        // wind's direction by the matrix of the orientation, which turns by its inverse.
        const QUATERNION rotation = track->Is3d() ? QuaternionInverse(state.orientation)
                                                  : QuaternionFromAxisAngle({0, 0, 1}, static_cast<float>(state.angle));
        const Placement place{state.position.ToVector3(), rotation};
        if (type == TrackType::Obstacle)
            AddObstacle(lines, static_cast<const CTrackObstacle&>(*track), place);
        else if (type == TrackType::Wind)
            AddWind(lines, *track, place);
        else {
            AddCamera(lines, AimCamera(state));
            AddAnchorMark(lines, state.anchor.ToVector3());
        }
    }
}

}  // namespace Zuverida
